#pragma once
// TDMPattoStabilita: the data sets the pact forms read, read only: the plan's years, the annexes and
// items of a year, the chapters linked or linkable, the classification look-ups, the years, periods
// and days of the consolidated pacts, and the computed rows of a run. Every write is a stored call
// of the forms. Created by the open procedure of each pact form and freed after it; dialogs opened
// from a pact form use the instance of that form.

#include <QObject>
#include <QVariantMap>

#include <functional>

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TDataSource;
}

namespace corvan::final_accounts::pact {

class TDMPattoStabilita : public QObject {
    Q_OBJECT
public:
    explicit TDMPattoStabilita(TCVOraSession* session = nullptr, QObject* parent = nullptr);
    ~TDMPattoStabilita() override;
    // The instance open now; null when no form holds one.
    static TDMPattoStabilita* instance();
    // The instance open now, else a new one owned by `form` (a form built without its open procedure).
    static TDMPattoStabilita* For(QObject* form);

    TCVOraSession* Session() const { return m_session; }

    // Reads the whole of `query` with `values` bound to its parameters by name (the rest keep theirs).
    static void Reopen(TCVOraQuery* query, const QVariantMap& values = {});
    // Reopens `query` and hands each of its rows to `row`.
    static void ForEach(TCVOraQuery* query, const QVariantMap& values, const std::function<void(TCVOraQuery&)>& row);

    // --- structure of a year
    TCVOraQuery *CFAnno = nullptr, *CFAllegati = nullptr, *CFVociPatStab = nullptr;
    TDataSource *DSAnno = nullptr, *DSAllegati = nullptr, *DSVociPatStab = nullptr;
    // --- chapter links
    TCVOraQuery *CFVWPattoCapPeg = nullptr, *CFCapitoliPeg = nullptr, *CFUeb = nullptr, *VWCFCentriResp = nullptr, *CFDesCentriResp = nullptr,
                *CfResponsabili = nullptr;
    TDataSource *DSVWPattoCapPeg = nullptr, *DSCapitoliPeg = nullptr, *DSUeb = nullptr, *DSVWCFCentriResp = nullptr, *DSDesCentriResp = nullptr,
                *DSResponsabili = nullptr;
    // --- runs and consolidated pacts
    TCVOraQuery *QEserEsistenti = nullptr, *CfAnnoPrec = nullptr, *QAnniCongelati = nullptr, *QPeriodiCongelati = nullptr,
                *QDateCongelate = nullptr, *QAllGen = nullptr, *CFFlussiFin = nullptr, *CFTestata = nullptr;
    TDataSource *DSQEserEsistenti = nullptr, *DSAnnoPrec = nullptr, *DsQAnniCongelati = nullptr, *DsQPeriodiCongelati = nullptr,
                *DsQDateCongelate = nullptr, *DsQAllGen = nullptr, *DSFlussiFin = nullptr, *DSTestata = nullptr;

private:
    TCVOraSession* m_session = nullptr;
};

} // namespace corvan::final_accounts::pact
