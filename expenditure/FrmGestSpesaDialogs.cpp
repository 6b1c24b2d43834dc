// The dialogs the expenditure form's operations open, behind one seam: the real open procedures, or
// the hook a test puts in their place.

#include "expenditure/FrmGestSpesa.h"

#include "budget/structure/FrmDlgClass.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "creditors/FrmDettCredDeb.h"
#include "economic/EconomicDialogs.h"
#include "expenditure/FrmDlgAllegPag.h"
#include "expenditure/FrmDlgAnnullaStampaMandato.h"
#include "expenditure/FrmDlgBECImp.h"
#include "expenditure/FrmDlgCodVers.h"
#include "expenditure/FrmDlgCup.h"
#include "expenditure/FrmDlgData.h"
#include "expenditure/FrmDlgDestUso.h"
#include "expenditure/FrmDlgDettManRit.h"
#include "expenditure/FrmDlgDettOrd.h"
#include "expenditure/FrmDlgImpBEc.h"
#include "expenditure/FrmDlgMandSostitutivo.h"
#include "expenditure/data/DMGestSpese.h"
#include "invoices/FrmAnnullamento.h"
#include "invoices/FrmCollegaFat.h"
#include "movements/DMGestGenerale.h"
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
#include "movements/MovementFormTools.h"

namespace corvan::expenditure {

namespace {

// The hook lives in a function-local static, so it is built on first use and is one and the same
// for every form in the process. It is returned by reference because SetDialogHook writes through
// it and OpenDialog reads through it.
TFormGestSpesa::DialogHook& Hook()
{
    static TFormGestSpesa::DialogHook hook;
    return hook;
}

} // namespace

// Replaces the shared hook for every form at once. An empty hook brings the real dialogs back,
// since OpenDialog tests the hook before calling it.
void TFormGestSpesa::SetDialogHook(DialogHook hook) { Hook() = std::move(hook); }

// Callers pass all arguments as strings by position, and each case gives the slots their meaning.
// The result is the dialog's own, or 1 where the open procedure reports nothing back; 2 is also
// what a value without a case gives.
int TFormGestSpesa::OpenDialog(Dialog which, QStringList& io)
{
    // The cases index up to io[9] without checking, so the list is first filled to ten slots: a
    // caller passing three strings gets seven empty ones appended. The caller's own list grows,
    // because io is a reference.
    while (io.size() < 10)
        io << QString();
    // The test comes after the padding, so a hook too can read ten slots freely. Its answer is
    // returned as it is and no dialog opens.
    if (const DialogHook& hook = Hook())
        return hook(which, io);
    // A flag slot is true for exactly "1"; an empty slot, "S" or "true" all count as false.
    const auto one = [](const QString& s) { return s == QLatin1String("1"); };
    switch (which) {
    // Numeric slots go through toInt, which gives 0 for an empty or non-numeric string, so a
    // forgotten slot arrives as 0 and not as an error.
    case Dialog::Imputazioni: return movements::TFormDlgImputazioni::ShowForm(io[0], io[1], io[2], io[3].toInt());
    // The slots are not passed in order here: io[2] goes last, after io[3] and io[4].
    case Dialog::Variazioni: return movements::TFormDlgVariazioni::ShowForm(io[0], io[1], io[3], io[4].toInt(), io[2]);
    case Dialog::StornoImp: movements::TFormStornoImp::ShowForm(io[0].toInt()); return 1;
    case Dialog::CollegaFat:
        // Slot 8 does two jobs: it is passed as a number and it picks the invoice query, "5" for
        // the liquidation, "6" for the payment order, anything else for the commitment. Without a
        // data module the query is null.
        return invoices::TFormCollegaFat::ShowForm(io[0], io[1], {}, {}, {}, {}, io[2], io[3], io[4], io[5], io[6], io[7], io[8].toInt(),
                                                   io[9],
                                                   !m_data                       ? nullptr
                                                   : io[8] == QLatin1String("5") ? m_data->CFFattLiq
                                                   : io[8] == QLatin1String("6") ? m_data->CFFattMan
                                                                                 : m_data->CFFattImp);
    case Dialog::Oggetto: return movements::TFormDlgOggetto::ShowForm(io[0], io[1], io[2], one(io[3]));
    case Dialog::DettCdC: economic::TFormDlgDettCdC::ShowForm(one(io[0]), io[1], io[2], io[3].toInt()); return 1;
    case Dialog::DestUso: return TFormDlgDestUso::ShowForm(io[0], io[1], io[2], io[3]);
    case Dialog::CodGest: return movements::TFormDlgCodGest::ShowForm(io[0], io[1], io[2], io[3], io[4], io[5]);
    case Dialog::CambioCap: return movements::TFormDlgCambioCap::ShowForm(io[0], io[1], io[2], io[3]);
    case Dialog::Class: return budget::TFormDlgClass::ShowForm(io[0], io[1].toInt());
    case Dialog::Note: return movements::TFormDlgNote::ShowForm(io[0]);
    case Dialog::PianoFin: return movements::TFormDlgPianoFin::ShowForm(io[0], io[1], io[2], io[3]);
    case Dialog::MandSostitutivo:
        TFormDlgMandSostitutivo::ShowForm(io[0], io[1], io[2], io[3], io[4].toInt(), io[5], io[6], io[7]);
        return 1;
    case Dialog::FlagCopertura: return movements::TFormDlgFlagCopertura::ShowForm(io[0], io[1], io[2]);
    // An empty second slot becomes 'S'; taking at(0) of an empty string would be out of range.
    case Dialog::ContoTesor: return movements::TFormDlgContoTesor::ShowForm(io[0], io[1].isEmpty() ? QChar('S') : io[1].at(0));
    case Dialog::BolloMand: return movements::TFormBolloMand::ShowForm(true, true, io[0], io[1], io[2], io[3]);
    case Dialog::DateEC: return economic::TFormDlgDateEC::ShowForm(io[0], io[1], io[2], io[3].toInt());
    // Turns the yes or no of this dialog into the 1 and 2 used as results here.
    case Dialog::Data: return TFormDlgData::ShowForm(io[0]) ? 1 : 2;
    case Dialog::Annullamento: return invoices::TFormAnnullamento::ShowForm(io[0].toInt(), io[1], io[2], io[3]);
    case Dialog::AnnullaStampa: return TFormDlgAnnullaStampaMandato::ShowForm(io[0], io[1], io[2]);
    case Dialog::DettCredDeb: {
        // The shared data module may not exist yet, so null is passed on for the session and the
        // procedure instead of dereferencing it.
        movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
        // The last three slots go in reverse: io[4], io[3], io[2].
        return creditors::TFormDettCredDeb::ShowFormScelta(dm ? dm->Session() : nullptr, dm ? dm->Proc() : nullptr, io[0], io[1], io[4],
                                                          io[3], io[2]);
    }
    case Dialog::Cup: return TFormDlgCup::ShowForm(io[0], io[1]);
    case Dialog::CodVers: return TFormDlgCodVers::ShowForm(io[0]);
    case Dialog::AllegPag: return TFormDlgAllegPag::ShowForm(io[0], io[1]);
    case Dialog::DettManRit: return TFormDlgDettManRit::ShowForm(io[0], io[1]);
    case Dialog::DettOrd: return TFormDlgDettOrd::ShowForm(io[0], io[1], io[2]);
    case Dialog::ImpBEc: return TFormDlgImpBEc::ShowForm(io[0], io[1], io[2]);
    case Dialog::BECImp: return TFormDlgBECImp::ShowForm();
    case Dialog::StampaRevMand: {
        // the print of the orders stands above the two sides: it is opened by name
        QVariantList values { io[0], io[1], io[2] };
        // The list holds copies of the three slots, so a change made inside it does not reach the
        // caller; io[0] is also handed over on its own.
        return movements::form::OpenNamedDialog(QStringLiteral("TFormStampaRevMand.ShowForm"), values, io[0]);
    }
    }
    return 2;
}

} // namespace corvan::expenditure
