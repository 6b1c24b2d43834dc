#pragma once
// TFormStampaBEcSpesa (STPPERBECSPESA) and TFormStampaBEcEntrata (STPELMOVREV): the wizard that
// makes a statement of one box's vouchers of a year, or reprints a range of statements; and
// TFormDlgAnnullaRendiconto, which cancels a statement no order settles yet. One implementation for
// both sides. The statement is prepared under the server's lock of side and year: the chosen vouchers
// are marked, numbered, and the lock released; a mark that fails stops the statement and releases it.

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class QColor;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace forms {
class TFrmFramLang;
}
namespace report {
class Document;
class ReportDefinition;
}
namespace controls {
class TCVEdit;
class TCVRadioGroup;
class TCVStatusBar;
}
}

namespace corvan::petty_cash {

class TFormStampaBEcSpesa : public QDialog {
    Q_OBJECT
public:
    enum Page { Scelta = 0, Ristampa = 1, Generazione = 2 };
    // `revenue`: the revenue statements (STPELMOVREV).
    explicit TFormStampaBEcSpesa(bool revenue, QWidget* parent = nullptr);
    ~TFormStampaBEcSpesa() override;
    static void ShowForm(const QString& caption, const QString& user);
    static void ShowFormEntrata(const QString& caption, const QString& user);
    void Open();
    bool Revenue() const { return m_revenue; }
    int CurrentPage() const;
    // The year the statement is prepared in: the working year, or the one chosen.
    QString Year() const;

    bool Avanti();
    void Indietro();
    void Annulla();
    // "Seleziona" of the period, down or up; false after "Date Mancanti o Incoerenti".
    bool SelezionaPeriodo(bool down);
    void SelezionaTutti(bool down);
    // "Generazione Rendiconto": marks the chosen vouchers, numbers them, releases the lock.
    bool Genera();
    bool Generated() const { return m_generated; }
    // The generation page's tree read again: the offered vouchers, or those of the new statement
    // with the orders that settle their lines.
    void ReadTree() { fillTree(); }
    QString NewStatement() const { return m_statement; }
    // The reprint page's year: its statements offered, the range set to the first and last.
    void SetReprintYear(const QString& year);
    // "Da" or "A": the find form over the year's statements writes the number chosen into `edit` and
    // its act into `act`; false when none was chosen.
    bool ScegliRendiconto(controls::TCVEdit* edit, QLabel* act);
    // The range of the reprint page as numbers, checked; false after "Dati mancanti o errati".
    bool ReprintRange(qint64& from, qint64& to) const;
    // The statements of the range, numbers compared as numbers.
    QStringList StatementsInRange() const;
    bool AnnullaRendiconto();
    // "Abbandona" of the reprint: the range of the chosen year's first and last statement again.
    void Abbandona();

    // The print of the reprint's range or of the statement just made; null after a message (the
    // range, "Dati non trovati", the template), and on the generation page before the statement.
    std::shared_ptr<report::Document> Report();
    bool Anteprima();
    bool Stampa();
    // "0" Italian, "1" German: a language set here wins over the frame's menu.
    void SetPrintLanguage(QChar digit) { m_language = digit; }
    QChar PrintLanguage() const;
    // The colour of a line of the tree that its order settles without an invoice.
    static QColor OrderLineColour();

    controls::TCVRadioGroup* RGScelta = nullptr;
    QComboBox* CBAnno = nullptr;
    controls::TCVEdit* EdtCodCassa = nullptr;
    QComboBox* DBLkpDesCassa = nullptr;
    QComboBox* EdtAnnoRend = nullptr;
    controls::TCVEdit *EdtRendInizio = nullptr, *EdtRendFine = nullptr;
    // the act of the statement at each end, and the links "Da" and "A" that choose it
    QLabel *LblAttoInizio = nullptr, *LblAttoFine = nullptr;
    QPushButton *LblRendInizio = nullptr, *LblRendFine = nullptr;
    // the statements of the reprint's year
    TDataSource* DSRendiconti = nullptr;
    QTreeWidget* DBTreeBec = nullptr;
    controls::TCVEdit *EdtDaData = nullptr, *EdtAData = nullptr;
    QPushButton *BtnSelTutti = nullptr, *BtnSeleziona = nullptr, *BtnGenera = nullptr, *BtnAnnullaRend = nullptr;
    QPushButton *BtnAnteprima = nullptr, *BtnStampa = nullptr, *BtnAbbandona = nullptr;
    QPushButton *BtnAnteprimaGen = nullptr, *BtnStampaGen = nullptr, *BtnAbbandonaGen = nullptr;
    forms::TFrmFramLang* FrmFramLang1 = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;
    QPushButton *BtnPrev = nullptr, *BtnNext = nullptr, *BtnAnnulla = nullptr, *BtnFine = nullptr;
    // the side picture of the first page
    QLabel* Image = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void reject() override;

private:
    void setPage(int page);
    void fillTree();
    void fillBoxes();
    void updateButtons();
    void release();
    QString package() const;
    QString head() const;
    QString key() const;
    QString caption() const;
    QString templateName() const;
    void dress(report::ReportDefinition& t) const;
    bool send(bool printer);

    bool m_revenue;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_title = nullptr;
    bool m_generated = false, m_locked = false;
    QString m_statement, m_caption, m_user, m_yearInCourse;
    std::unique_ptr<TCVOraQuery> m_reprintStatements;
    QChar m_language;
    // the print's statements, their vouchers, lines and chapters
    std::unique_ptr<TCVOraQuery> m_statements, m_vouchers, m_lines, m_chapters;
};

// The statements of the year and side that no order settles yet, the highest first; 1 when one was
// cancelled, 2 on "Esci".
class TFormDlgAnnullaRendiconto : public QDialog {
    Q_OBJECT
public:
    TFormDlgAnnullaRendiconto(const QString& year, const QString& side, QWidget* parent = nullptr);
    static int ShowForm(const QString& year, const QString& side);
    using Driver = std::function<int(TFormDlgAnnullaRendiconto&)>;
    static Driver SetDriver(Driver driver);
    bool Conferma();
    QComboBox* CBRendiconto = nullptr;
    QPushButton *BtnConferma = nullptr, *BtnEsci = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    QString m_year, m_side;
};

} // namespace corvan::petty_cash
