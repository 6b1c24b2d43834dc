// The dialogs the revenue form's operations open, behind one seam: the real open procedures, or the
// hook a test puts in their place.

#include "revenue/FrmGestEntr.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "economic/EconomicDialogs.h"
#include "invoices/FrmAnnullamento.h"
#include "invoices/FrmCollegaFat.h"
#include "movements/FrmBolloMand.h"
#include "movements/FrmDlgCambioCap.h"
#include "movements/FrmDlgCodGest.h"
#include "movements/FrmDlgContoTesor.h"
#include "movements/FrmDlgFlagCopertura.h"
#include "movements/FrmDlgImputazioni.h"
#include "movements/FrmDlgNote.h"
#include "movements/FrmDlgOggetto.h"
#include "movements/FrmDlgPianoFin.h"
#include "movements/FrmDlgVariazioni.h"
#include "movements/FrmStornoImp.h"
#include "revenue/FrmDlgAnnullaStampaReversale.h"
#include "revenue/FrmDlgImpDest.h"
#include "revenue/FrmDlgRevSostitutiva.h"
#include "revenue/FrmDlgTipiRisc.h"
#include "revenue/data/DMGestEntrata.h"

namespace corvan::revenue {

namespace {

// Holds the one hook slot of the process, shared by every form. It is returned by reference, so
// the setter writes the same object that OpenDialog reads.
TFormGestEntr::DialogHook& Hook()
{
    static TFormGestEntr::DialogHook hook;
    return hook;
}

} // namespace

// Replaces the previous hook; an empty function brings the real dialogs back, because OpenDialog
// tests the slot before using it.
void TFormGestEntr::SetDialogHook(DialogHook hook) { Hook() = std::move(hook); }

int TFormGestEntr::OpenDialog(Dialog which, QStringList& io)
{
    // Callers pass only the arguments their dialog needs, while the cases index up to io[7].
    // Padding first keeps those indexes in range for the hook too; a list of two entries goes back
    // to the caller with ten.
    while (io.size() < 10)
        io << QString();
    if (const DialogHook& hook = Hook())
        return hook(which, io);
    switch (which) {
    case Dialog::Imputazioni: return movements::TFormDlgImputazioni::ShowForm(io[0], io[1], io[2], io[3].toInt());
    // The argument order differs from the list: NUMVAR, at io[2], goes last, after mode and kind.
    case Dialog::Variazioni: return movements::TFormDlgVariazioni::ShowForm(io[0], io[1], io[3], io[4].toInt(), io[2]);
    // This dialog hands on no result, so the caller gets 1 however it was closed.
    case Dialog::StornoImp: movements::TFormStornoImp::ShowForm(io[0].toInt()); return 1;
    case Dialog::CollegaFat:
        // The kind in io[6] also picks the invoice list: "3" takes CFFattRev, anything else
        // CFFattAcc, and null goes in while the form has no data module.
        return invoices::TFormCollegaFat::ShowForm(io[0], io[1], io[2], io[3], io[4], io[5], {}, {}, {}, {}, {}, {}, io[6].toInt(), io[7],
                                                   !m_data ? nullptr : io[6] == QLatin1String("3") ? m_data->CFFattRev : m_data->CFFattAcc);
    case Dialog::Oggetto: return movements::TFormDlgOggetto::ShowForm(io[0], io[1], io[2], io[3] == QLatin1String("1"));
    case Dialog::DettCdC: economic::TFormDlgDettCdC::ShowForm(io[0] == QLatin1String("1"), io[1], io[2], io[3].toInt()); return 1;
    case Dialog::ImpDest: return TFormDlgImpDest::ShowForm(io[0], io[1], io[2], io[3], io[4], io[5]);
    case Dialog::CodGest: return movements::TFormDlgCodGest::ShowForm(io[0], io[1], io[2], io[3], io[4], io[5]);
    case Dialog::CambioCap: return movements::TFormDlgCambioCap::ShowForm(io[0], io[1], io[2], io[3]);
    case Dialog::Note: return movements::TFormDlgNote::ShowForm(io[0]);
    case Dialog::TipiRisc: return TFormDlgTipiRisc::ShowForm(io[0], io[1], io[2], io[3]);
    case Dialog::PianoFin: return movements::TFormDlgPianoFin::ShowForm(io[0], io[1], io[2], io[3]);
    case Dialog::RevSostitutiva:
        TFormDlgRevSostitutiva::ShowForm(io[0], io[1], io[2], io[3], io[4].toInt(), io[5], io[6], io[7]);
        return 1;
    case Dialog::FlagCopertura: return movements::TFormDlgFlagCopertura::ShowForm(io[0], io[1], io[2]);
    // Only the first character of the side counts. An empty side becomes 'E', since at(0) needs a
    // non-empty string.
    case Dialog::ContoTesor: return movements::TFormDlgContoTesor::ShowForm(io[0], io[1].isEmpty() ? QChar('E') : io[1].at(0));
    case Dialog::BolloMand: return movements::TFormBolloMand::ShowForm(true, true, io[0], io[1], io[2], io[3]);
    case Dialog::DateEC: return economic::TFormDlgDateEC::ShowForm(io[0], io[1], io[2], io[3].toInt());
    // The braces are needed: without them the later case labels would jump over the initialisation
    // of these locals. Only the first value, the assessment id, is copied back to io.
    case Dialog::AccBEc: {
        QVariantList values{io[0], io[1]};
        const int result = movements::form::OpenNamedDialog(QStringLiteral("TFormDlgAccBEc.ShowForm"), values, windowTitle());
        io[0] = values.value(0).toString();
        return result;
    }
    case Dialog::Annullamento: return invoices::TFormAnnullamento::ShowForm(io[0].toInt(), io[1], io[2], io[3]);
    case Dialog::AnnullaStampa:
        return revenue::TFormDlgAnnullaStampaReversale::ShowForm(io[0], io[1], io[2]);
    // Nothing is copied back here, so io keeps the caller's values.
    case Dialog::StampaRevMand: {
        // the print of the orders stands above the two sides: it is opened by name
        QVariantList values { io[0], io[1], io[2] };
        return movements::form::OpenNamedDialog(QStringLiteral("TFormStampaRevMand.ShowForm"), values, io[0]);
    }
    }
    // Every enumerator returns above, so only a value outside the enum gets here.
    return 2;
}

} // namespace corvan::revenue
