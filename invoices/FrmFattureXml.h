#pragma once
// The electronic-invoice commands of the invoice form: on its "Fattura Elettronica" group the export
// and regeneration of a sale invoice's XML, the view of an invoice's file and of its outcome
// notification, the acceptance or refusal of a received invoice; on the tool row of the purchases the
// import of received files ("Ufficio IPA", "Import XML").

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTemporaryDir;
class QToolButton;
class QWidget;

namespace corvan::controls {
class TCVDBLookupCombo;
}

namespace corvan::invoices {

class TFormFatture;

class TFattureXml : public QObject
{
    Q_OBJECT
public:
    // Builds the commands into the form's group and tool row.
    explicit TFattureXml(TFormFatture* form);

    // What the kind shows (after the form applied its kind) and what the mode and the invoice enable.
    void ApplicaTipo();
    void Abilita();

    // The commands.
    void EsportaXmlClick();
    void RigeneraXmlClick();
    void AggiornaProtocolloClick();
    void VisualizzaXmlClick();
    void NotificaClick();
    void VisualizzaNotificaClick();
    void ImportXmlClick();

    // The export routine: stages the document on the server and writes it. Name and folder may be
    // empty (a new file into the option's folder).
    bool CreaFileXml(const QString& name, const QString& folder, bool notification);
    // Writes the session's staged rows of the kind into folder/name.xml in the encoding the text
    // declares; false with nothing written when a row cannot be read or the file cannot be written.
    bool ScriviTracciatoXml(const QString& kind, const QString& name, const QString& folder, QString* error = nullptr);
    // Books the received file's invoices, all of them or none; false when the reading or the booking
    // failed (the message was shown).
    bool ImportaFattXml(const QString& filePath, const QString& folderText, const QString& name, const QString& protocol,
                        const QString& protocolDate, bool fromIndex);

    // Tests replace the file dialog of the picked import (an empty text: cancelled).
    using FileChooser = std::function<QString(QWidget* parent, const QString& folder)>;
    static void SetFileChooser(FileChooser chooser);

    QPushButton *BtnAggiornaProt = nullptr;
    QPushButton *BtnEsportaXml = nullptr, *BtnRigeneraXml = nullptr, *BtnVisualizzaXml = nullptr, *BtnNotificaXml = nullptr,
                *BtnVisualizzaNot = nullptr;
    QLabel* LNomeFileNot = nullptr;
    QWidget* PnlImportXml = nullptr;
    controls::TCVDBLookupCombo* DBLkUffIPAImport = nullptr;
    QToolButton* BtnImportXml = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString field(const char* name) const;
    bool call(const char* function, QStringList& args);
    // Shows folder/name.xml through the stylesheet of the option, regenerating a missing file first.
    void mostra(const QString& name, const QString& folder, const char* xslOption, bool notification);
    // Asks, then makes a new file and shows the invoice with it.
    void creaNuovo(const QString& caption, const QString& question, const QString& folder, bool notification);
    void importaDaIndice(const QString& office);
    void importaScelto();
    void dopoImportazione();

    TFormFatture* m_form;
    // The pages the views write, the user's own; removed with the form.
    std::shared_ptr<QTemporaryDir> m_pages;
};

} // namespace corvan::invoices
