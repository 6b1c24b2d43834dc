#pragma once
// TDMVwContabPaghe: the look-ups of the payroll movement dialog (years, commitments or assessments,
// creditors or debtors, chapters, cost centres, management codes of a chapter). The payroll wizard
// makes it for one opening and sets the side's texts as it enters a movements page.

#include <QObject>
#include <QString>

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TDataSource;
}

namespace corvan::treasury {

class TDMVwContabPaghe : public QObject {
    Q_OBJECT
public:
    explicit TDMVwContabPaghe(TCVOraSession* session, QObject* parent = nullptr);
    ~TDMVwContabPaghe() override;
    // The one made by the wizard, or nullptr.
    static TDMVwContabPaghe* instance();

    // Opens the creditors (or debtors), chapters and commitments (or assessments) of the side "S" or "E".
    void ApriPerParte(const QString& side);
    void ChiudiTutto();
    // The cost centres linked to the chapter, or every centre when it has none.
    void CaricaCentriCosto(const QString& idCapitolo);
    // The management code the chapter carries, with its description; false when it carries none.
    bool CodGestCapitolo(const QString& side, const QString& idCapitolo, QString& code, QString& description);
    // The commitment (expenditure) or assessment (revenue) list the dialog shows its movement from.
    TCVOraQuery* Movimenti(const QString& side) const;

    TCVOraQuery *CFAnno = nullptr, *CFImpegni = nullptr, *CfAccertamenti = nullptr, *CFCredDeb = nullptr, *CFCapitoliPeg = nullptr,
                *CFCentriCosto = nullptr, *CFDesCdrResp = nullptr, *CfCodGestCapS = nullptr, *CfCodGestCapE = nullptr;
    TDataSource *DSAnno = nullptr, *DSCredDeb = nullptr, *DSCapitoliPeg = nullptr, *DSCentriCosto = nullptr;

private:
    TCVOraQuery* query(const char* name, const QString& sql, const QString& keys, const QStringList& languages);
    QString m_side;
};

} // namespace corvan::treasury
