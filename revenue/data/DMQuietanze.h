#pragma once
// TDMQuietanze: the treasurer's receipts imported from its files, the rows that regularise them into
// chapters, assessments, assessment details and sale invoices, the collection orders made from them,
// and the data sets of the receipts print. Queries only: every write is a stored call of the forms.

#include "core/data/DataFwd.h"

#include <QObject>

namespace corvan::revenue {

class TDMQuietanze : public QObject {
    Q_OBJECT
public:
    explicit TDMQuietanze(TCVOraSession* session, QObject* parent = nullptr);
    ~TDMQuietanze() override;
    // The instance open now; null when no form holds one.
    static TDMQuietanze* instance();

    void SetSession(TCVOraSession* session);

    // The text of CTDettAccRilevRegol for the view chosen on the detail page: 0 the details linked to
    // the receipt, 1 the details of the receipt's debtor not linked to it, 2 those of them with
    // something left to collect (DISPREVFIN above zero).
    static QString DetailSql(int kind);

    // --- receipts of a year and their regularisation rows
    TCVOraQuery *CFAnno = nullptr, *CTRilevRegol = nullptr, *CTPEGRilevRegol = nullptr, *CTAccRilevRegol = nullptr,
                *CTDettAccRilevRegol = nullptr, *CTFattRilevRegol = nullptr, *CTIncassoMan = nullptr, *CFGenRev = nullptr,
                *CIFattQuiet = nullptr;
    TDataSource *DSAnno = nullptr, *DSRilevRegol = nullptr, *DSPEGRilevRegol = nullptr, *DSAccRilevRegol = nullptr,
                *DSDettAccRilevRegol = nullptr, *DSFattRilevRegol = nullptr, *DSIncassoMan = nullptr, *DSGenRev = nullptr,
                *DSFattQuiet = nullptr;
    // --- what the regularisation draws on
    TCVOraQuery *CfAccertamenti = nullptr, *CfCodGestCap = nullptr, *CfDestAcc = nullptr, *CFAnagrDeb = nullptr;
    TDataSource *DSAccertamenti = nullptr, *DSCodGestCap = nullptr, *DSDestAcc = nullptr, *DSAnagrDeb = nullptr;
    // The session table of the orders just generated (the user sets its name).
    TCVOraTable* CTMovGenerati = nullptr;
    TDataSource* DSMovGenerati = nullptr;
    // --- the receipts print
    TCVOraQuery *CFQuietanze = nullptr, *CFAnnoQuiet = nullptr, *CTQuietrid = nullptr, *CfAnnoQuietRid = nullptr;
    TDataSource *DSQuietanze = nullptr, *DSAnnoQuiet = nullptr, *DSQuietRid = nullptr, *DSAnnoQuietRid = nullptr;
};

} // namespace corvan::revenue
