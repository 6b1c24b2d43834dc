#pragma once
// TFormDlgMailAvvPag: the payment notices of the selection by e-mail. Every creditor of the selection
// who takes notices by e-mail and has an address may be chosen; each one chosen gets a message with his
// own notice as the PDF "avvpag.pdf", written in the session's private temporary folder and removed at
// the end. The log of the sends can be saved ("MailLog.Txt").

#include "core/data/DataFwd.h"
#include "print/LanguageOrderBar.h"

#include <QDialog>
#include <QStringList>
#include <QVariantHash>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolBar;
class QTreeWidget;
class QActionGroup;

namespace corvan::expenditure {

class TFormStampaAvvisoPag;

class TFormDlgMailAvvPag : public QDialog {
    Q_OBJECT
public:
    TFormDlgMailAvvPag(TFormStampaAvvisoPag& notices, const QString& description, bool custom, QWidget* parent = nullptr);
    ~TFormDlgMailAvvPag() override;
    static void ShowForm(const QString& caption, const QString& description, bool custom, TFormStampaAvvisoPag& notices);
    // Tests run the dialog through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<void(TFormDlgMailAvvPag&)>;
    static Driver SetDriver(Driver driver);
    // Where the log is saved (tests answer the file dialog); returns the previous chooser.
    using FileChooser = std::function<QString(QWidget*, const QString& proposed)>;
    static FileChooser SetFileChooser(FileChooser chooser);

    void SelezionaTutti();
    void AnnullaSelezione();
    // "Conferma": the chosen creditors' notices, one message each; false when nothing was sent.
    bool Conferma();
    bool SalvaRapporto();
    // "Tedesco/Italiano" puts the second language first in subject and text.
    void SetGermanFirst(bool on);
    QString AttachmentPath() const;

    QTreeWidget* DBTreeCred = nullptr;
    QPlainTextEdit *MOggetto = nullptr, *MMessaggio = nullptr, *MLog = nullptr;
    QPushButton *BtnConferma = nullptr, *BtnChiudi = nullptr, *BtnSelTutti = nullptr, *BtnAnnSel = nullptr, *BtnStampaVerbali = nullptr,
                *BtnSalvaRapporto = nullptr;
    QWidget* Plog = nullptr;
    print::LanguageOrderBar LanguageOrder;
    QToolBar* ToolBarLang = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    // The subject and text to send: the memos' two languages in the order chosen when bilingual.
    QString compose(const QPlainTextEdit* memo, const QString& separator) const;
    bool writeNotice(const QVariant& creditor, QString& error);

    TFormStampaAvvisoPag& m_notices;
    QString m_description;
    bool m_custom;
    bool m_bilingual = false;
    TCVOraQuery* m_recipients = nullptr;
    QLabel* m_recipientsCaption = nullptr;
};

} // namespace corvan::expenditure
