/*
 * Holds two constant descriptions, one for payments on mandati and one for collections on
 * reversali, from which a cash form and its dialog can be set up: object names, SQL texts, key and
 * amount columns, column captions, user texts and message buttons. Both fill the same CashFormKind
 * type slot by slot, so code handed either one can work without asking which it has. Each function
 * builds its object on the first call and returns that same object afterwards. Captions and texts
 * are stored untranslated and have to be looked up under their context when shown.
 */
#include "treasury/CashFormKind.h"

#include "base/MsgDlg.h"

#include <QtGlobal>

namespace corvan::treasury {

// The payments side. QT_TRANSLATE_NOOP only marks a literal for the translation tools and yields
// it unchanged, so a later lookup needs the same context and the exact text, spaces included: "
// Mandati " and "Mandati" are two entries. Column captions use the context corvan::ColumnTitles,
// shared with the collections, so "Oggetto" is translated once for both; the other texts belong to
// TFormGestPagS. Rewording a literal here cuts it off from its existing translation.
const CashFormKind& PaymentsKind()
{
    // Values go to members by position, not by name. Most neighbours are strings, so two swapped
    // ones still compile and show up only at run time; a member added in the middle needs its
    // value at the same place here and in CollectionsKind. The first query renames IDMAND to ID,
    // the name the collections query selects directly. In the last query :IDMAND and :NUMDETTMAND
    // repeat the key column names listed right after it and narrow the rows to one line of one
    // mandato. The nullptr stands where the collections have "Gestione Incassi", so code reading
    // that slot must accept null.
    static const CashFormKind kind { "TFormGestPagS", "FormGestPagS", "FormDlgPagamento", "pkGestSpeseMand",
        "CFDettMandPag", "fnPagamentiIns", "fnPagamentiDel", "QMandati", "DSMandati",
        "SELECT DISTINCT IDMAND ID, NUMMAND, DTAMAND, ESER, DTAANN, NUMDISTINTA, DTADISTINTA FROM "
        "VWFRMCFMAND "
        "WHERE NUMDISTINTA IS NOT NULL AND DTADISTINTA IS NOT NULL ORDER BY ESER, NUMMAND, DTAMAND",
        "CFMandPag", "DSMandPag",
        "SELECT * FROM VWFRMCFMANDCONPAG WHERE NUMDISTINTA IS NOT NULL ORDER BY IDMAND, NUMDETTMAND",
        "CFDettMandPag", "DSDettMandPag",
        "SELECT * FROM VWFRMCFDETTMANDPAG WHERE ( IDMAND=:IDMAND ) AND ( NUMDETTMAND=:NUMDETTMAND ) ORDER BY "
        "DTAPAG, IDDETTMANDPAG",
        "IDMAND", "NUMDETTMAND", "IDDETTMANDPAG", "NUMMAND", "DTAMAND", "DTAPAG", "IMPPAG", "IMPDETTMAND",
        "CFDETTMANDPAG",
        { { "NUMMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Numero") },
            { "DTAMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data") },
            { "DTAANN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Annullato") },
            { "OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto") },
            { "DENOMINAZ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Creditore") },
            { "IMPPAG", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Pagato") },
            { "IMPDETTMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo") } },
        { { "DTAPAG", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Pag.") },
            { "OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto") },
            { "IMPPAG", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo Pag.") } },
        { { "DTAPAG", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Pag.") },
            { "OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto") },
            { "IMPPAG", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo Pag.") } },
        QT_TRANSLATE_NOOP("TFormGestPagS", " Inserimento Pagamenti "),
        QT_TRANSLATE_NOOP("TFormGestPagS",
            "Verranno elaborati i mandati che sono stati stampati singolarmente ed inseriti in una "
            "distinta,non pagati e non annullati"),
        QT_TRANSLATE_NOOP("TFormGestPagS", "Pagati il  "),
        QT_TRANSLATE_NOOP("TFormGestPagS",
            "Inserire la data del pagamento, altrimenti verrà inserita la data di stampa della distinta del "
            "mandato"),
        QT_TRANSLATE_NOOP("TFormGestPagS", "Mandati"), QT_TRANSLATE_NOOP("TFormGestPagS", "Da Numero"),
        QT_TRANSLATE_NOOP("TFormGestPagS", "A numero"), QT_TRANSLATE_NOOP("TFormGestPagS", " Periodo  "),
        QT_TRANSLATE_NOOP("TFormGestPagS", "Dal "), QT_TRANSLATE_NOOP("TFormGestPagS", "Al "),
        QT_TRANSLATE_NOOP("TFormGestPagS", " Cancellazione Pagamenti "),
        QT_TRANSLATE_NOOP("TFormGestPagS", "Dettaglio"), QT_TRANSLATE_NOOP("TFormGestPagS", " Ricerca "),
        { QT_TRANSLATE_NOOP("TFormGestPagS", "Pagati"), QT_TRANSLATE_NOOP("TFormGestPagS", "Parziali"),
            QT_TRANSLATE_NOOP("TFormGestPagS", "Non pagati"), QT_TRANSLATE_NOOP("TFormGestPagS", "Tutti") },
        QT_TRANSLATE_NOOP("TFormGestPagS", " Mandati "), QT_TRANSLATE_NOOP("TFormGestPagS", " Periodo "),
        QT_TRANSLATE_NOOP("TFormGestPagS", " Periodo del pagamento "),
        QT_TRANSLATE_NOOP("TFormGestPagS", "Doppio click per modificare i dati del pagamento"),
        QT_TRANSLATE_NOOP(
            "TFormGestPagS", "\"Doppio Click\" sulla griglia per modificare i dati del pagamento"),
        QT_TRANSLATE_NOOP("TFormGestPagS", "I dati inseriti non sono corretti"), nullptr, BtnOk,
        QT_TRANSLATE_NOOP("TFormGestPagS", "Inserimento Completato"),
        QT_TRANSLATE_NOOP("TFormGestPagS", "Cancellazione Completato"), BtnOk,
        QT_TRANSLATE_NOOP("TFormGestPagS", "Dettagli pagamenti"),
        QT_TRANSLATE_NOOP("TFormGestPagS", " Mandato "), QT_TRANSLATE_NOOP("TFormGestPagS", "Numero"),
        QT_TRANSLATE_NOOP("TFormGestPagS", "Distinta N°"), QT_TRANSLATE_NOOP("TFormGestPagS", "Creditore"),
        QT_TRANSLATE_NOOP("TFormGestPagS", "Pagato"), QT_TRANSLATE_NOOP("TFormGestPagS", " Pagamento "),
        QT_TRANSLATE_NOOP("TFormGestPagS", "Da Pagare"),
        QT_TRANSLATE_NOOP(
            "TFormGestPagS", "Non può essere inserita una data di pagamento superiore alla data odierna") };
    // The static is built once, even if threads race for the first call, and lives until the
    // program ends. Callers may keep the reference, and its address is the same at each call.
    return kind;
}

// The collections side, with the same layout as PaymentsKind: IDREV stands where IDMAND does,
// DTARISC where DTAPAG, IMPRISC where IMPPAG. One column can have a different caption in each of
// the three lists: IMPRISC is "Tot. Riscosso" in the first, "Importo" in the second and "Importo
// Risc." in the third, so a change in one does not reach the others.
const CashFormKind& CollectionsKind()
{
    // PostgreSQL demands that the ORDER BY columns of a SELECT DISTINCT are selected too, so ESER,
    // NUMREV and DTAREV must stay in the first query's column list. That query wants both the
    // number and the date of the distinta, the second one the number alone. The second sorts by
    // NUMREV, where the payments sort by the key IDMAND. Both button slots combine BtnOk with
    // BtnDettagli, while the payments have BtnOk alone.
    static const CashFormKind kind { "TFormGestIncE", "FormGestIncE", "FormDlgIncasso", "pkGestEntrateRev",
        "CFDettRevRisc", "fnRiscossioniIns", "fnRiscossioniDel", "QReversali", "DSReversali",
        "SELECT DISTINCT ESER, ID, NUMREV, DTAREV, NUMDISTINTA, DTADISTINTA, DTAANN FROM VWFRMCFREV "
        "WHERE NUMDISTINTA IS NOT NULL AND DTADISTINTA IS NOT NULL ORDER BY ESER, NUMREV, DTAREV",
        "CFRev", "DSRev",
        "SELECT * FROM VWFRMCFREVCONRISC WHERE NUMDISTINTA IS NOT NULL ORDER BY NUMREV, NUMDETTREV",
        "CFDettRevRisc", "DSDettRevRisc",
        "SELECT * FROM VWFRMCFDETTREVRISC WHERE ( IDREV=:IDREV ) AND ( NUMDETTREV=:NUMDETTREV ) ORDER BY "
        "DTARISC, IDDETTREVRISC",
        "IDREV", "NUMDETTREV", "IDDETTREVRISC", "NUMREV", "DTAREV", "DTARISC", "IMPRISC", "IMPDETTREV",
        "CFDETTREVRISC",
        { { "NUMREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N.Rev") },
            { "DTAREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data") },
            { "DTAANN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Annullata") },
            { "OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto") },
            { "DENOMINAZ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Debitore") },
            { "IMPDETTREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo") },
            { "IMPRISC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tot. Riscosso") } },
        { { "DTARISC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Riscossione") },
            { "OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto") },
            { "IMPRISC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo") } },
        { { "DTARISC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Risc.") },
            { "OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto") },
            { "IMPRISC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo Risc.") } },
        QT_TRANSLATE_NOOP("TFormGestIncE", " Inserimento Incassi "),
        QT_TRANSLATE_NOOP("TFormGestIncE",
            "Verranno elaborate le reversali di incasso che sono state stampate ed inserite in una "
            "distinta."),
        QT_TRANSLATE_NOOP("TFormGestIncE", "Incassate il "),
        QT_TRANSLATE_NOOP("TFormGestIncE",
            "Inserire la data dell'incasso, altrimenti verrà inserita la data di stampa di distinta della "
            "revesale"),
        QT_TRANSLATE_NOOP("TFormGestIncE", " Reversali "), QT_TRANSLATE_NOOP("TFormGestIncE", "Da Numero"),
        QT_TRANSLATE_NOOP("TFormGestIncE", "A Numero"), QT_TRANSLATE_NOOP("TFormGestIncE", " Periodo  "),
        QT_TRANSLATE_NOOP("TFormGestIncE", "Dal"), QT_TRANSLATE_NOOP("TFormGestIncE", "Al"),
        QT_TRANSLATE_NOOP("TFormGestIncE", " Cancellazione Incassi "),
        QT_TRANSLATE_NOOP("TFormGestIncE", "Dettagli"),
        QT_TRANSLATE_NOOP("TFormGestIncE", " Criteri di Ricerca "),
        { QT_TRANSLATE_NOOP("TFormGestIncE", "Riscosse"), QT_TRANSLATE_NOOP("TFormGestIncE", "Parziali"),
            QT_TRANSLATE_NOOP("TFormGestIncE", "Non riscosse"), QT_TRANSLATE_NOOP("TFormGestIncE", "Tutte") },
        QT_TRANSLATE_NOOP("TFormGestIncE", "  Reversali  "), QT_TRANSLATE_NOOP("TFormGestIncE", " Periodo "),
        QT_TRANSLATE_NOOP("TFormGestIncE", " Periodo dell' incasso"),
        QT_TRANSLATE_NOOP("TFormGestIncE", "Doppio click per modificare"),
        QT_TRANSLATE_NOOP(
            "TFormGestIncE", "\"Doppio Click\" sulla griglia per modificare i dati dell'incasso"),
        QT_TRANSLATE_NOOP("TFormGestIncE", "Dati non inseriti correttamente"),
        QT_TRANSLATE_NOOP("TFormGestIncE", "Gestione Incassi"), BtnOk | BtnDettagli,
        QT_TRANSLATE_NOOP("TFormGestIncE", "Aggiornamento Completato"),
        QT_TRANSLATE_NOOP("TFormGestIncE", "Cancellazione Completata"), BtnOk | BtnDettagli,
        QT_TRANSLATE_NOOP("TFormGestIncE", "Dettagli incassi"),
        QT_TRANSLATE_NOOP("TFormGestIncE", " Reversale "), QT_TRANSLATE_NOOP("TFormGestIncE", "N°"),
        QT_TRANSLATE_NOOP("TFormGestIncE", "Distinta n°"), QT_TRANSLATE_NOOP("TFormGestIncE", "Debitore"),
        QT_TRANSLATE_NOOP("TFormGestIncE", "Incassato"), QT_TRANSLATE_NOOP("TFormGestIncE", " Riscossione "),
        QT_TRANSLATE_NOOP("TFormGestIncE", "Da Riscuotere"),
        QT_TRANSLATE_NOOP(
            "TFormGestIncE", "Non può essere inserita una data di incasso superiore alla data odierna") };
    return kind;
}

} // namespace corvan::treasury
