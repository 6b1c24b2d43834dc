/*
 * Writes either the buildings or the land of the inventory to a CSV file, from a small modal
 * dialog. Confirming asks for a file name, has a stored function stage the lines for the session,
 * reads them back from CTTRACCIATI in order and writes them out; a failed step leaves the dialog
 * open. Accepting, cancelling or destroying the dialog leads to done, which clears the staged
 * lines once. Two replaceable hooks can stand in for the file name dialog and for the modal loop.
 */
#include "inventory/tables/FrmExpTracInv.h"

#include "base/MsgDlg.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataFiles.h"
#include "core/data/StoredCall.h"
#include "base/SaveFileDialog.h"
#include "core/menu/CommandDispatcher.h"
#include "movements/DMGestGenerale.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace corvan::inventory {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Both hooks are shared by the whole process and start empty, which means the real dialogs are
// used.
TFormExpTracInv::SaveName g_saveName;
TFormExpTracInv::Driver g_driver;

movements::TDMGestGenerale* General() { return movements::TDMGestGenerale::instance(); }
TCVOraSession* Session() { return General() ? General()->Session() : nullptr; }

// By item of the radio group: the kind of the staged lines, the stored function, the proposed name.
struct FileKind {
    const char* indTrac;
    const char* function;
    const char* proposed;
};
// The row order must match the items of RGTipoTrac, since Conferma picks a row by the item's
// index.
const FileKind kKinds[] = { { "U", "fnTracFabbricati", "FABBRICATI.csv" }, { "T", "fnTracTerreni", "TERRENI.csv" } };

} // namespace

TFormExpTracInv::SaveName TFormExpTracInv::SetSaveName(SaveName ask)
{
    // Returns the hook that was in place, so that a caller can put it back afterwards.
    return std::exchange(g_saveName, std::move(ask));
}

TFormExpTracInv::Driver TFormExpTracInv::SetDriver(Driver driver)
{
    return std::exchange(g_driver, std::move(driver));
}

TFormExpTracInv::TFormExpTracInv(const QString& caption, const QString& user, QWidget* parent)
    : QDialog(parent), m_caption(caption), m_user(user)
{
    setObjectName(L("FormExpTracInv"));
    // With CustomizeWindowHint and just the title hint, the title bar has no close button. Esc
    // still ends in reject, and so in done.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(caption);
    CTTracciati = new TCVOraQuery(Session(),
        L("SELECT TRACCIATO, INDTRAC, CODORD, CODSES, TRACCIATO1 FROM CTTRACCIATI WHERE INDTRAC = :INDTRAC AND CODSES = :CODSES "
          "ORDER BY NUM, NUMDETT, CODORD"),
        this);
    CTTracciati->setObjectName(L("CTTracciati"));
    auto* root = new QVBoxLayout(this);
    RGTipoTrac = new controls::TCVRadioGroup(this);
    RGTipoTrac->setObjectName(L("RGTipoTrac"));
    TrCaption(RGTipoTrac, QT_TR_NOOP("Esportazione su file dei Beni Immobili Patrimoniali"), tr);
    RGTipoTrac->SetColumns(2);
    // Two blank items are enough for index 0 to be selectable; retranslateUi puts in the texts.
    RGTipoTrac->SetItems({ QString(), QString() });
    RGTipoTrac->SetItemIndex(0);
    root->addWidget(RGTipoTrac);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnConferma = TrCaption(new QPushButton(this), QT_TR_NOOP("Conferma"), tr);
    BtnConferma->setObjectName(L("BtnConferma"));
    BtnAnnulla = TrCaption(new QPushButton(this), QT_TR_NOOP("Annulla"), tr);
    BtnAnnulla->setObjectName(L("BtnAnnulla"));
    buttons->addWidget(BtnConferma);
    buttons->addWidget(BtnAnnulla);
    root->addLayout(buttons);
    // A false result keeps the dialog open, so the user can change the choice or the name and try
    // again.
    connect(BtnConferma, &QPushButton::clicked, this, [this] {
        if (Conferma())
            accept();
    });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { reject(); });
    retranslateUi();
    // its height fixed, its width free for a long title
    const QSize least = sizeHint().expandedTo(QSize(420, 120));
    setFixedHeight(least.height());
    setMinimumWidth(least.width());
    resize(least);
}

TFormExpTracInv::~TFormExpTracInv()
{
    // Covers a dialog destroyed without having been closed, as can happen under a driver. The
    // query is a child object and still exists here, because QObject deletes children later.
    if (!m_cleared)
        done(QDialog::Rejected);
}

void TFormExpTracInv::retranslateUi()
{
    RetranslateCaptions(this);
    // The choice is read before the items are replaced and restored after, so a language change
    // doesn't lose it.
    const int item = RGTipoTrac->ItemIndex();
    RGTipoTrac->SetItems({ tr("Fabbricati"), tr("Terreni") });
    RGTipoTrac->SetItemIndex(item < 0 ? 0 : item);
}

void TFormExpTracInv::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

bool TFormExpTracInv::Conferma()
{
    // An index other than 1, including -1 for no selection, gives the buildings, so kKinds is
    // never read out of bounds.
    const FileKind& kind = kKinds[RGTipoTrac->ItemIndex() == 1 ? 1 : 0];
    const QString proposed = L(kind.proposed);
    const QString path = g_saveName ? g_saveName(this, proposed)
                                    : forms::AskSaveFileName(this, { windowTitle(), proposed, tr("File CSV (*.csv);;Tutti i file (*)"), L("csv"), false });
    // The name is asked before the server is called, so cancelling stages nothing.
    if (path.isEmpty())
        return false;
    movements::TDMGestGenerale* general = General();
    // The session code passed here is also bound to CODSES below; that is how the read finds the
    // lines just staged.
    QStringList args { GetSessionCode() };
    if (!general || !CallStoredFunction(general->Proc(), L("pkTracPatrimonio"), L(kind.function), args))
        return false;
    QStringList parts;
    try {
        // A second attempt must start from a closed query, so that open runs with the newly bound
        // kind.
        CTTracciati->close();
        CTTracciati->paramByName(L("INDTRAC")).setValue(L(kind.indTrac));
        CTTracciati->paramByName(L("CODSES")).setValue(GetSessionCode().toLongLong());
        CTTracciati->open();
        CTTracciati->fetchAll();
        // One row makes one part, its two columns joined without a separator: "12;AB" and "CD;9"
        // become "12;ABCD;9".
        for (CTTracciati->first(); !CTTracciati->eof(); CTTracciati->next())
            parts << CTTracciati->fieldByName(L("TRACCIATO"))->asString() + CTTracciati->fieldByName(L("TRACCIATO1"))->asString();
        CTTracciati->close();
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(windowTitle(), tr("Lettura delle righe del file non riuscita: %1").arg(e.message()), IconError, BtnOk);
        return false;
    }
    // an empty file would pass for an inventory without assets
    if (parts.isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Nessun bene da esportare: il file non è stato scritto."), IconWarning, BtnOk);
        return false;
    }
    // The question comes after the lines were read, so the user is asked to give up an existing
    // file just when there is something to replace it.
    if (QFileInfo::exists(path) &&
        ShowMsgDlg(windowTitle(), tr("Il File ") + QFileInfo(path).fileName() + tr(" è esistente. Sovrascrivere? "), IconWarning, BtnSi | BtnNo) !=
            ResultYes)
        return false;
    QString error;
    if (!datafiles::ScriviPartiTracciato(path, parts, &error)) {
        ShowMsgDlg(windowTitle(), error, IconError, BtnOk);
        return false;
    }
    ShowMsgDlg(windowTitle(), tr("Esportazione completata"), IconInfo, BtnOk);
    return true;
}

void TFormExpTracInv::done(int result)
{
    // however the dialog closes, the session's lines of both files go
    if (!m_cleared) {
        // Set before the work, so the destructor doesn't repeat the clearing after a normal close.
        m_cleared = true;
        CTTracciati->close();
        if (TCVOraSession* session = Session())
            for (const FileKind& k : kKinds)
                datafiles::ClearStagedKind(session, L(k.indTrac), GetSessionCode().toLongLong());
    }
    QDialog::done(result);
}

void TFormExpTracInv::ShowForm(const QString& caption, const QString& user)
{
    TFormExpTracInv dialog(caption, user);
    // With a driver there is no modal loop: it works on the dialog directly, and the destructor
    // clears up when this function returns.
    if (g_driver) {
        g_driver(dialog);
        return;
    }
    dialog.exec();
}

void RegisterExpTracInvForm()
{
    CommandDispatcher::instance().RegisterShowForm(L("TFormExpTracInv.ShowForm"), [](const ShowFormArgs& a) {
        TFormExpTracInv::ShowForm(a.caption, a.user);
        return QVariant();
    });
}

} // namespace corvan::inventory
