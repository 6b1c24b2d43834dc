#pragma once
// The three forms that have the server form the year-end economic statements: the conto economico of
// a year (of the body or of one own cost centre), the conto del patrimonio and the reconciliation
// statement (revenue, expenditure or both). They share the open procedure with its guard on the
// budget approval year (StatementOpen.h), the year after the last closed final account, the rights
// that enable "Esegui" and the busy state while the server works.

#include <QDialog>
#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;

namespace corvan::controls {
class TCVDBLookupCombo;
class TCVEdit;
class TCVRadioGroup;
class TCVStatusBar;
}

namespace corvan::economic {

class TDMEconomica;

class TFormFormazione : public QDialog {
    Q_OBJECT
public:
    enum class Kind { ContoEconomico, ContoPatrimonio, Conciliazione };
    // Tests run the forms through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<void(TFormFormazione&)>;
    static Driver SetDriver(Driver driver);

    TFormFormazione(Kind kind, TDMEconomica* dm, const QString& caption, const QString& user, const QString& rights, QWidget* parent = nullptr);
    ~TFormFormazione() override;

    Kind FormKind() const { return m_kind; }
    void FormShow();
    void btnEseguiClick();
    // The centre rule: the box enables the code and the combo together; clearing it empties the code.
    void ChkCdcClick();

    controls::TCVDBLookupCombo* EdtAnno = nullptr;
    QCheckBox* ChkCdc = nullptr;
    controls::TCVEdit* EdtCodCdC = nullptr;
    controls::TCVDBLookupCombo* LkDesCdC = nullptr;
    controls::TCVRadioGroup* RGApp = nullptr;
    QPushButton *btnEsegui = nullptr, *btnEsci = nullptr;
    QAction *btnExit = nullptr, *btnHelp = nullptr;
    controls::TCVStatusBar *fcStatusBar1 = nullptr, *fcStatusBar = nullptr;

protected:
    static void Run(Kind kind, const QString& caption, const QString& user, const QString& rights);
    void retranslateUi();
    void changeEvent(QEvent* event) override;
public:
    void done(int result) override;

protected:

private:
    void setBusy(bool busy);
    Kind m_kind;
    TDMEconomica* m_dm;
    QString m_caption, m_user, m_rights;
    QLabel *m_notice = nullptr, *m_yearLabel = nullptr;
    bool m_syncing = false;
};

// FORMCONTECON
class TFormFormazioneContoEc : public TFormFormazione {
    Q_OBJECT
public:
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
};
// FORMCONTPATR
class TFormFormazioneContoPat : public TFormFormazione {
    Q_OBJECT
public:
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
};
// FORMPROSCON
class TFormFormProspConc : public TFormFormazione {
    Q_OBJECT
public:
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
};

// Registers the open procedures of the statements' formation and forms with the command dispatcher.
void RegisterEconomicStatementForms();

} // namespace corvan::economic
