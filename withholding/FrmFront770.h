#pragma once
// TFormFront770: records A (the supply) and B (the front page) of form 770, one row each, changed in
// "MODIFICA" under the lock of the front page and saved together or not at all; the supply code checked
// against the declaration year first; the self-employment certificates of the year generated on the
// server.

#include <QDialog>
#include <QHash>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QMenu;
class QAction;
class QGroupBox;

namespace corvan::report {
struct Document;
}

namespace corvan::controls {
class TCVEdit;
class TCVStatusBar;
}

namespace corvan::withholding {

class TDM770RecH;

inline const QString ModeConsultazione = QStringLiteral("CONSULTAZIONE");

class TFormFront770 : public QDialog {
    Q_OBJECT
public:
    enum Supplier { PersonaFisica = 0, PersonaNonFisica = 1, Caf = 2 };

    explicit TFormFront770(TDM770RecH* dm, QWidget* parent = nullptr);
    ~TFormFront770() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Setup(const QString& caption, const QString& user, const QString& rights);
    void Open();

    const QString& Mode() const { return m_mode; }
    // MODIFICA as the rights allow, with the lock of the front page; CONSULTAZIONE gives it back.
    bool ImpostaModo(const QString& mode);
    bool Salva();
    void Abbandona();
    bool GeneraCertificazioni();
    void CaricaFornitura();
    void CaricaFrontespizio();
    // The body's own fiscal code, name and seat where the front page has none.
    void OfferBodysData();
    void PulisciCampi();
    // The stored records A and B as they were last saved, whatever the form holds: "Dati non trovati."
    // when B has no row; false after a message.
    bool StampaFrontespizio();
    bool StampaFornitura();
    // Tests take the document in place of the preview.
    static void SetPrintHook(std::function<void(const report::Document&)> hook);

    // The 26 values of record A and the 103 of record B, in the order of their calls.
    QStringList ValoriFornitura() const;
    QStringList ValoriFrontespizio() const;
    // The code a list item stores, and the item of a stored code (-1: none), for the lists by column.
    static QString CodiceTpForn(int item);
    static int ItemTpForn(const QString& code);
    static QString CodiceNatGiur(int item);
    static int ItemNatGiur(const QString& code);

    controls::TCVEdit* EdtCodAnno = nullptr;
    controls::TCVEdit* edtCodFornitura = nullptr;
    controls::TCVEdit* edtCFForn = nullptr;
    controls::TCVEdit* edtCFSoftware = nullptr;
    QComboBox* cmbTpForn = nullptr;
    QRadioButton* rgrpFornitore[3] = {nullptr, nullptr, nullptr};
    QStackedWidget* SupplierPages = nullptr;
    QPlainTextEdit* MemoFornitura = nullptr;
    QPlainTextEdit* MemoTrasmissione = nullptr;
    QTabWidget* Pages = nullptr;
    QPushButton *BtnModifica = nullptr, *BtnConferma = nullptr, *BtnAnnulla = nullptr, *btnExport = nullptr;
    // the prints' menu, under the button of the certificates
    QToolButton* SpeedButton3 = nullptr;
    QMenu* PMStampe = nullptr;
    QAction *StampaFrontespizioItem = nullptr, *StampaFornituraItem = nullptr;
    // the groups of the "Ente" page
    QGroupBox *GBSostituto = nullptr, *GBPersoneFisiche = nullptr, *GBAltriSoggetti = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

    // Record B's control of a column (its edit, box or list); record A's by "A." and its column,
    // the natural person's columns by "PF.", the non-natural person's by "PNF.", the C.A.F.'s by "CAF.".
    QWidget* Control(const QString& key) const { return m_controls.value(key); }
    controls::TCVEdit* Edit(const QString& key) const;
    QComboBox* Combo(const QString& key) const;
    QCheckBox* Box(const QString& key) const;

    // Closing: in MODIFICA after the question, the lock given back.
    void reject() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void build();
    void retranslateUi();
    void abilitaPulsanti();
    void setSupplier(Supplier s);
    Supplier supplier() const;
    void denominationChanged();
    void nameChanged();
    bool checkSupplyCode();
    bool stampa(const QString& templateName);
    void abilitaGruppi();
    // the cross-checks of the representative and of the auditor sections: warnings only
    void representativeCodeEdited();
    void auditorCodeLeft(int section);
    void auditorSubjectChosen(int section);
    void auditorSignatureChecked(int section);
    void warn(const QString& text, const QString& caption = QString());

    TDM770RecH* m_dm;
    QString m_caption, m_user;
    QString m_mode = ModeConsultazione;
    bool m_modify = false, m_delete = false;
    bool m_locked = false;
    bool m_loading = false;
    QString m_idA, m_idB;
    QHash<QString, QWidget*> m_controls;
};

} // namespace corvan::withholding
