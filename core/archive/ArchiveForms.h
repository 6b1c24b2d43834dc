#pragma once
// The schema tools of the menu: COMPVWPK (TFormCompilaSchemi), ESPORTARC (TFormExport) and IMPORTARC
// (TFormImport). They work on the body's session of the call object that the program installs after
// log-in.

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace corvan {
class TCVStoredProc;

namespace controls {
class TCVStatusBar;
}

// The call object of the body's session (the user name of its connection is the schema's).
void SetArchiveStoredProc(TCVStoredProc* proc);
TCVStoredProc* ArchiveStoredProc();

// Registers the three open procedures with the command dispatcher.
void RegisterArchiveForms();

// What the three forms share: Esegui and Esci, the tool bar and menus, the status panels.
class TArchiveForm : public QDialog {
    Q_OBJECT
public:
    explicit TArchiveForm(const QString& heading, QWidget* parent = nullptr);

    // Caption, rights text and colour in the first panel, "UTENTE : " and the user in the second.
    void Setup(const QString& caption, const QString& user, const QString& rights);

    QPushButton* BtnEsegui = nullptr;
    QPushButton* BtnEsci = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

protected:
    // The form's own controls go here, above the buttons.
    QWidget* body() const { return m_body; }
    void showEvent(QShowEvent* event) override;
    // The session's connection name and schema user ("" when no session is installed).
    QString connectionName() const;
    QString schemaUser() const;

private:
    QWidget* m_body = nullptr;
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

class TFormCompilaSchemi : public TArchiveForm {
    Q_OBJECT
public:
    explicit TFormCompilaSchemi(QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);

    // Fills the tree; shows the information box when nothing is invalid. False when the list could
    // not be read.
    bool LoadInvalidObjects(bool tellWhenEmpty = true);
    // Regenerates sequences and indexes and re-creates what no longer compiles, then re-reads the list.
    bool Esegui();
    QStringList InvalidNames() const;

    QLabel* LblSchema = nullptr;
    QTreeWidget* TreeOggetti = nullptr;
};

class TFormExport : public TArchiveForm {
    Q_OBJECT
public:
    explicit TFormExport(QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);

    // The dump file of today's export.
    QString DumpFile() const;
    // Asks, locks the database, writes the dump, releases the lock. True when the dump was written.
    bool Esegui();

    QLabel* LblFile = nullptr;
    QLabel* LblDirectory = nullptr;
    QProgressBar* ProgressBar = nullptr;
};

class TFormImport : public TArchiveForm {
    Q_OBJECT
public:
    explicit TFormImport(QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);

    // Checks the edits, asks before replacing an existing schema, restores the dump. True when restored.
    bool Esegui();

    QLineEdit* EdtFile = nullptr;
    QPushButton* BtnFile = nullptr;
    QLineEdit* EdtUtenteProvenienza = nullptr;
    QLineEdit* EdtUtenteGenerare = nullptr;
    QProgressBar* ProgressBar = nullptr;

private:
    void chooseFile();
};

} // namespace corvan
