#pragma once
// TDMStampeIva: the data module of the VAT prints (the periodic settlement, and the registers and
// summaries that print on the same views). It holds the years of the plan, the registers of each
// kind, the sections of a register, the last page number of a section's register, and the empty
// holders that each print points at the per-session views its stored call returns. Queries only;
// the print form that opens it makes its own instance and frees it when it closes.

#include <QObject>

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TCVOraTable;
class TDataSource;
}

namespace corvan::invoices {

class TDMStampeIva : public QObject {
    Q_OBJECT
public:
    explicit TDMStampeIva(TCVOraSession* session, QObject* parent = nullptr);
    ~TDMStampeIva() override;

    TCVOraSession* Session() const { return m_session; }
    // Every data set closed.
    void CloseAll();

    TCVOraQuery* CFAnno = nullptr;          // ESER (also as ID) of VWFRMESERPEG, in order
    TCVOraQuery* CiRegIvaNumPag = nullptr;  // greatest NUMPAG of a section (:IdSezIva, :Eser, periods up to :Periodo)
    TCVOraQuery* CIREGIVAA = nullptr;       // the registers of purchases, sales and takings
    TCVOraQuery* CIREGIVAV = nullptr;
    TCVOraQuery* CIREGIVAC = nullptr;
    TCVOraQuery* CiRegIva = nullptr;        // the registers of the kind :FLACVEN
    TCVOraQuery* CfSezionali = nullptr;     // the sections of the current register of CiRegIva
    TCVOraTable* CFTestata = nullptr;       // holders pointed at a print's views
    TCVOraTable* CFDettaglio = nullptr;     // detail of Query
    TCVOraQuery* Query = nullptr;           // a free query whose text the print writes
    TCVOraTable* CFTotali = nullptr;
    TCVOraTable* CFTotali2 = nullptr;

    TDataSource *DSAnno = nullptr, *DsCiRegIvaNumPag = nullptr, *DsCIRegIvaA = nullptr, *DsCiRegIvaV = nullptr, *DsCiRegIvaC = nullptr,
                *DsCiRegIVa = nullptr, *DsSezionali = nullptr, *DSTestata = nullptr, *DSDettaglio = nullptr, *DSQuery = nullptr,
                *DSTotali = nullptr, *DSTotali2 = nullptr;

private:
    TCVOraSession* m_session;
};

} // namespace corvan::invoices
