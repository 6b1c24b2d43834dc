#pragma once
// TDMEconomica: the data sets of the economic accounting that its forms share, read only (every
// change is a stored function followed by a refresh). One instance at a time, created by the form
// that opens it and freed when that form has closed.

#include <QObject>
#include <QString>

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TCVOraTable;
class TCVStoredProc;
class TDataSource;
}

namespace corvan::economic {

// The type's name of FLTIPOREG in the four languages, joined by the column SEPARAT of VWSELSEPARAT.
QString TypeNameSql(const QString& flag = QStringLiteral("FLTIPOREG"));

class TDMEconomica : public QObject {
    Q_OBJECT
public:
    // On the given session, or on that of the shared look-ups (TDMGestGenerale) without one.
    explicit TDMEconomica(QObject* parent = nullptr, TCVOraSession* session = nullptr, TCVStoredProc* proc = nullptr);
    ~TDMEconomica() override;
    // The instance while one exists.
    static TDMEconomica* instance();

    TCVOraSession* Session() const { return m_session; }
    TCVStoredProc* Proc() const { return m_proc; }

    // years and shared look-ups
    TCVOraQuery *CFAnno = nullptr, *CEFasiBilFin = nullptr, *QueryTmp = nullptr, *CEEserPrimaNota = nullptr;
    TDataSource *DSAnno = nullptr, *DSFasiBil = nullptr, *DSQueryTmp = nullptr, *DSEserPrimaNota = nullptr;
    // entries, lines and their splits
    TCVOraQuery *CEPrimaNotaMov = nullptr, *CEDettPrimaNota = nullptr, *CEPriNotCdC = nullptr, *CEPriNotCdCZORAK = nullptr,
                *CGAzioni = nullptr, *CfCentriCostoRicavo = nullptr;
    TDataSource *DSPrimaNotaMov = nullptr, *DSDettPrimaNota = nullptr, *DSPriNotCdC = nullptr, *DSPriNotCdCZORAK = nullptr,
                *DSAzioni = nullptr, *DSCentriCostoRicavo = nullptr;
    // the journal prints: the entries without their source reference (the provisional journal's
    // look-ups) and the report's rows, on the view the print function built for the session
    TCVOraQuery* CEPrimaNotaBrogl = nullptr;
    TDataSource *DSPrimaNotaBrogl = nullptr, *DSTestata = nullptr;
    TCVOraTable* CFTestata = nullptr;
    // The list of the entries as the prints read it: every column but the source movement's reference.
    static QString EntriesWithoutSourceSql();
    // the print of the conto del patrimonio (open from creation)
    TCVOraQuery* CEStampaContoPat = nullptr;
    TDataSource* DSStampaContoPat = nullptr;

    // The list of every entry (the text the management form starts from and restores).
    static QString AllEntriesSql();
    // The sibling product's schema in the texts of its queries; false (texts emptied, nothing of the
    // product opened) for an empty name or one that is not a plain identifier.
    bool SetSchemaZorak(const QString& schema);
    QString SchemaZorak() const { return m_schemaZorak; }

private:
    TCVOraSession* m_session = nullptr;
    TCVStoredProc* m_proc = nullptr;
    QString m_schemaZorak;
};

} // namespace corvan::economic
