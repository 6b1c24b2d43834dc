#pragma once
// TDMGestGenerale: the look-up data that the movement forms of every subsystem share (types of act
// and acts, centres and managers, chapters and registers, cost centres, variation types, creditors and
// debtors, signatures, destinations of use). One instance, created at start-up and kept for the run;
// its queries reach the body's schema through the session handed over after log-in.
//
// One instance serves every form, so a form that changes a query changes it for all: an open
// procedure calls RipristinaQuery before it creates its form, and a dialog restores what it changed
// before it returns.

#include "core/data/DataFwd.h"

#include <QObject>
#include <QString>
#include <vector>

namespace corvan::movements {

class TDMGestGenerale : public QObject {
    Q_OBJECT
public:
    explicit TDMGestGenerale(QObject* parent = nullptr);
    ~TDMGestGenerale() override;

    // The instance of the run; null before start-up made it.
    static TDMGestGenerale* instance();

    void SetSession(TCVOraSession* session, TCVStoredProc* proc);
    TCVOraSession* Session() const { return m_session; }
    TCVStoredProc* Proc() const { return m_proc; }

    // Every query closed, with its default text, master and no server-side filter.
    void RipristinaQuery();
    // Points CfCentroCostoRicavo at the centres of one chapter when it has any (true), else at all
    // centres; it is left open either way.
    bool ImpostaCentriCostoCapitolo(const QString& idCapitolo);
    // CAPARTS and CAPARTE: chapter, "\", article.
    static void VwFrmCfDestUsoCapCalcFields(TDataSet& dataSet);

    TCVOraQuery *CFTipiVar = nullptr, *CfCapitoliPeg = nullptr, *CfCapitoliPEGDes = nullptr, *CfTipiAtto = nullptr,
                *CfAtti = nullptr, *CFRespCap = nullptr, *CFCdRCap = nullptr, *CfCentriResp = nullptr,
                *CfResponsabili = nullptr, *CfAnagraficaUeb = nullptr, *CfAnagraficaCapitoli = nullptr, *VwFirme = nullptr,
                *CfCentroCostoRicavo = nullptr, *CfAnagrCred = nullptr, *CfAnagrCredNoOrd = nullptr, *CfAnagrDeb = nullptr,
                *CfAnagrDebNoOrd = nullptr, *VwFrmCfDestUsoDest = nullptr, *VwFrmCfDestUsoCap = nullptr,
                *VwFrmCfDestUso = nullptr;
    TDataSource *DsTipiVar = nullptr, *DSCapitoliPeg = nullptr, *DSCapitoliPEGDes = nullptr, *DSTipiAtto = nullptr,
                *DSAtti = nullptr, *DSRespCap = nullptr, *DSCdRCap = nullptr, *DSCentriResp = nullptr,
                *DSResponsabili = nullptr, *DsAnagraficaUeb = nullptr, *DSCfAnagraficaCapitoli = nullptr, *DsVwFirme = nullptr,
                *DSCentroCostoRicavo = nullptr, *DSAnagrCred = nullptr, *DsAnagrCredNoOrd = nullptr, *DSAnagrDeb = nullptr,
                *DsAnagrDebNoOrd = nullptr, *DSDestUsoDest = nullptr, *DsDestUsoCap = nullptr;

    // The default text of a query of the module ("" for those that have none).
    QString DefaultSql(const TCVOraQuery* query) const;

private:
    struct Default {
        TCVOraQuery* query;
        QString sql;
        TDataSource* master;
    };
    TCVOraQuery* add(const char* name, const QString& sql, TDataSource** source, const QStringList& languages,
                     TDataSource* master = nullptr, const QString& key = QStringLiteral("ID"));

    std::vector<Default> m_defaults; // in the order RipristinaQuery restores them
    TCVOraSession* m_session = nullptr;
    TCVStoredProc* m_proc = nullptr;
};

} // namespace corvan::movements
