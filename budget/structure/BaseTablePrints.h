#pragma once
// The print forms of the budget structure (one behaviour for all): ranges of codes with "Da"/"A"
// look-ups, "Entrambe" for both sides ("0"/"9", "tutti", the range disabled), an ordering, the print
// language, the body's heading and coat of arms, "Dati non trovati" when nothing is selected, and the
// filters of the callers' data sets put back on closing. Range values are bound, never pasted.
// The seven base-table prints are opened from the budget item forms for their active page.

#include "platform/report/Document.h"
#include "platform/report/Render.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPair>
#include <memory>

class QComboBox;
class QHBoxLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace corvan {
class TCVOraQuery;
class TDataSet;
class TDataSource;
namespace controls {
class TCVEdit;
class TCVStatusBar;
}
namespace forms {
class TFrmFramLang;
}
}

namespace corvan::budget {

class TDMStampe;

// What a print sets of its template beside what every table print sets.
struct TablePrintSetup {
    QHash<QString, QString> labels;     // texts of the template's labels, by name
    QHash<QString, QString> parameters; // parameters of the report, by name
    bool ownLanguageFolder = false;     // the folder of the print's language even in a bilingual installation
    bool custom = false;                // the custom copy of the template
    bool currencyFormat = false;        // every "#,0" format of the template becomes the currency's
};

// A report of the template over an open data set, in the print language ("0", "1"): the body's heading
// in LabelComune, the coat of arms in StemmaComune, the parameters LATOE and LATOS (the side labels),
// and what `setup` adds. Null after showing why (a missing template, a failed layout) under the
// caption. `path` receives where the template was read from.
std::shared_ptr<report::Document> RunTablePrint(const QString& caption, const QString& file, TDataSet* data, QChar language,
                                                const TablePrintSetup& setup = {}, QString* path = nullptr);
// The preview of a table form's print (the grid hidden meanwhile): "Dati non trovati" when empty.
void PreviewTablePrint(QWidget* form, QWidget* grid, const QString& caption, const QString& file, TDataSet* data, QChar language);

class TFormStampaBase : public QDialog {
    Q_OBJECT
public:
    explicit TFormStampaBase(QWidget* parent = nullptr);
    ~TFormStampaBase() override;

    // Caption "Stampa " and the caller's caption; "UTENTE : " and the user in the status bar.
    void Setup(const QString& caption, const QString& user);
    // "0" Italian, "1" German: the side labels, the heading and the template folder. The language
    // frame's menu chooses it (German when its German item is checked); a language set here wins.
    void SetPrintLanguage(QChar digit) { m_language = digit; }
    QChar PrintLanguage() const;

    // The chosen side: "E", "S", or empty for "Entrambe" (or a form without sides).
    QString Side() const;
    void SetSide(const QString& side);
    void ResetRange();

    // The report for the range, side and ordering chosen; null after a message.
    std::shared_ptr<report::Document> Prepare();
    bool Anteprima();
    report::PrintOutcome Stampa();
    // The choices back to where they started.
    virtual void Abbandona();
    // Where the last report's template was read from.
    QString TemplatePathUsed() const { return m_templatePath; }
    // The device of the last Anteprima (false) or Stampa (true).
    bool ToPrinter() const { return m_toPrinter; }

    struct Range {
        controls::TCVEdit* start = nullptr;
        controls::TCVEdit* end = nullptr;
        QLabel* desStart = nullptr;
        QLabel* desEnd = nullptr;
        QGroupBox* box = nullptr;
        QString view, column, descColumn;
        int digits = 1;
        QString allText;       // "tutti" / "tutte"
        TDataSource* lookup = nullptr;
        bool hasSide = true;   // the view has APP
    };
    const QList<Range>& Ranges() const { return m_ranges; }

    QRadioButton* RBEntrambe = nullptr;
    QRadioButton* RBLato = nullptr; // the caller's side
    QGroupBox* RGApp = nullptr;
    QComboBox* CBOrdinamento = nullptr;
    QPushButton *BtnAnteprima = nullptr, *BtnStampa = nullptr, *BtnAbbandona = nullptr, *btnExit = nullptr;
    controls::TCVStatusBar* StatusInfo = nullptr;
    forms::TFrmFramLang* FrmFramLang = nullptr;

protected:
    int AddRange(const char* caption, const char* startName, const char* endName, const QString& view, const QString& column,
                 const QString& descColumn, int digits, const char* allText, TDataSource* lookup, bool hasSide = true);
    // A side group "Entrambe" plus the side given, chosen.
    void AddSides(const char* caption, const QString& callerSide);
    // The side without a group (the whole print is of one side).
    void FixSide(const QString& side) { m_fixedSide = side; }
    void AddOrdering(const char* text, const QString& column);
    QString OrderColumn() const;

    // The data to print, filtered for the choice; null after its own message.
    virtual TDataSet* PrintData() = 0;
    // After printing: filters off, data closed as the member's Part asks.
    virtual void AfterPrint() { }
    virtual QString TemplateFile() const = 0;
    // What the print sets of its template (the order text of a print in a label, say).
    virtual TablePrintSetup PrintSetup() const { return {}; }
    // A button of the form's own, before "Abbandona".
    QPushButton* AddButton(const char* name, const char* caption);
    // Rebuilds `q` over the view with the side and every range bound, ordered by the prefix and the
    // order column, with its language columns; opens it.
    TCVOraQuery* BuildQuery(TCVOraQuery* q, const QString& view, const QString& fixedCondition, const QString& orderPrefix,
                            const QStringList& languages);
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    // A caption in the language of the moment: a text of the print of the kind, which names it, or one
    // of this form.
    QString kindText(const char* source) const;

private:
    void refreshDescription(int range, bool end);
    void lookUp(int range, bool end);
    // smallest and largest code of a range within the side and the ranges before it
    QPair<QString, QString> bounds(int range) const;
    QString m_caption, m_user, m_fixedSide, m_templatePath;
    QChar m_language;
    bool m_toPrinter = false;
    QList<Range> m_ranges;
    QList<QPair<const char*, QString>> m_orders;
    QList<QPair<QWidget*, const char*>> m_captions;
    QVBoxLayout* m_body = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    bool m_resetting = false;
};

// Titles, on the caller's TDMTabBase (its side condition and filter put back on closing).
class TFormStampaTit : public TFormStampaBase {
    Q_OBJECT
public:
    explicit TFormStampaTit(QWidget* parent = nullptr);
    ~TFormStampaTit() override;
    static void ShowForm(const QString& caption, const QString& user);
    // false after "Dati non trovati" (the form is not shown)
    bool Open();

protected:
    TDataSet* PrintData() override;
    void AfterPrint() override;
    QString TemplateFile() const override { return QStringLiteral("RptTit.rtm"); }

private:
    void sortByOrder(TCVOraQuery* titles);
    QString m_savedFilter, m_savedCondition, m_savedOrder;
    bool m_savedFiltered = false;
};

// The members on TDMStampe: categories and functions, resources, services, interventions, and the
// management codes of one side.
class TFormStampaTabStampe : public TFormStampaBase {
    Q_OBJECT
public:
    explicit TFormStampaTabStampe(QWidget* parent = nullptr);
    ~TFormStampaTabStampe() override;
    TDMStampe* DM() const { return m_dm; }

protected:
    // Opens the data sets of the look-ups; false after "Dati non trovati" when one is empty.
    bool OpenLookups(const QList<TCVOraQuery*>& data, const QString& sideCondition);
    void AfterPrint() override;
    TCVOraQuery* m_printed = nullptr;

private:
    TDMStampe* m_dm = nullptr;
    QList<TCVOraQuery*> m_opened;
};

class TFormStampaCatFun : public TFormStampaTabStampe {
    Q_OBJECT
public:
    explicit TFormStampaCatFun(const QString& side, QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user);
    bool Open();

protected:
    TDataSet* PrintData() override;
    QString TemplateFile() const override { return QStringLiteral("RptCatFun.rtm"); }
};

class TFormStampaRis : public TFormStampaTabStampe {
    Q_OBJECT
public:
    explicit TFormStampaRis(QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user);
    bool Open();

protected:
    TDataSet* PrintData() override;
    QString TemplateFile() const override { return QStringLiteral("RptRis.rtm"); }
};

class TFormStampaServ : public TFormStampaTabStampe {
    Q_OBJECT
public:
    explicit TFormStampaServ(QWidget* parent = nullptr);
    static void ShowPrintForm(const QString& caption, const QString& user);
    bool Open();

protected:
    TDataSet* PrintData() override;
    QString TemplateFile() const override { return QStringLiteral("RptServ.rtm"); }
};

class TFormStampaInt : public TFormStampaTabStampe {
    Q_OBJECT
public:
    explicit TFormStampaInt(QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user);
    bool Open();

protected:
    TDataSet* PrintData() override;
    QString TemplateFile() const override { return QStringLiteral("RptInt.rtm"); }
};

class TFormStampaCodGestionali : public TFormStampaTabStampe {
    Q_OBJECT
public:
    TFormStampaCodGestionali(const QString& side, QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user, const QString& side);
    bool Open();

protected:
    TDataSet* PrintData() override;
    QString TemplateFile() const override;

private:
    QString m_side;
};

// Economic items in use of one side, on the caller's TDMTabBase.
class TFormStampaVociEc : public TFormStampaBase {
    Q_OBJECT
public:
    TFormStampaVociEc(const QString& side, QWidget* parent = nullptr);
    ~TFormStampaVociEc() override;
    static void ShowForm(const QString& caption, const QString& user, const QString& side);
    bool Open();

protected:
    TDataSet* PrintData() override;
    void AfterPrint() override;
    QString TemplateFile() const override;

private:
    QString m_side;
};

} // namespace corvan::budget
