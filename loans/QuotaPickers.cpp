#include "loans/QuotaPickers.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/table/FrmLookUp.h"
#include "expenditure/data/MovementQueries.h"

#include <QWidget>

namespace corvan::loans {

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
QString Caption(QWidget* caller) { return caller ? caller->window()->windowTitle() : QString(); }
} // namespace

TQuotaPickers::TQuotaPickers(TCVOraSession* session, QObject* parent) : QObject(parent)
{
    using expenditure::AddMovementQuery;
    CfCapitoliPeg = AddMovementQuery(this, session, S("CfCapitoliPeg"),
                                     S("SELECT c.IDCAPITOLO AS ID, c.IDCAPITOLO, c.ESER, c.UEB, c.NUMCDR, c.CAP, c.ART, c.DESANAGRCAP "
                                       "FROM VWFRMCAPPEGDES c WHERE c.APP = 'S' ORDER BY c.ESER, c.CAP, c.ART"),
                                     &DSCapitoliPeg, {S("DESANAGRCAP")}, nullptr, S("ID"), S("DSCapitoliPeg"));
    CFImpegni = AddMovementQuery(this, session, S("CFImpegni"),
                                 S("SELECT i.IDIMP AS ID, i.IDIMP, i.ESER, i.NUMIMP, i.DTAIMP, i.IDCAPITOLO, i.OGGETTO FROM CFIMPEGNI i "
                                   "WHERE i.DTAANN IS NULL ORDER BY i.ESER, i.NUMIMP"),
                                 &DSImpegni, {S("OGGETTO")}, nullptr, S("ID"), S("DSImpegni"));
    CFImpegni->setColumnType(S("DTAIMP"), FieldType::Date);
    CFCdc = AddMovementQuery(this, session, S("CFCdcCapitale"),
                             S("SELECT c.CODCDC || '/' || CAST(p.IDCAPITOLO AS VARCHAR(20)) AS ID, c.CODCDC, p.IDCAPITOLO, c.DESCDC "
                               "FROM CFCENTRIDICOSTORICAVO c JOIN CFPEGPERCDC p ON p.CODCDC = c.CODCDC WHERE c.CODCDC <> '0' ORDER BY c.CODCDC"),
                             &DSCdc, {S("DESCDC")}, nullptr, S("ID"), S("DSCdcCapitale"));
}

void TQuotaPickers::Open()
{
    for (TCVOraQuery* q : {CfCapitoliPeg, CFImpegni, CFCdc})
        if (!q->active())
            q->open();
}

void TQuotaPickers::Close()
{
    for (TCVOraQuery* q : {CfCapitoliPeg, CFImpegni, CFCdc})
        q->close();
}

bool TQuotaPickers::ScegliCapitolo(QWidget* caller, int year, const QString& chapterEdit)
{
    Open();
    table::TPar par;
    par.AddParam(QString(), S("ESER"), QString::number(year), S("IN"), true);
    par.AddParam(chapterEdit, S("IDCAPITOLO"), QString(), S("OUT"));
    return table::ShowLookUp(caller, par, DSCapitoliPeg, Caption(caller), table::LastLookUpUser());
}

bool TQuotaPickers::ScegliImpegno(QWidget* caller, int year, const QString& commitmentEdit, const QString& chapterEdit)
{
    Open();
    CFImpegni->setFilterPredicate([year](const TDataSet& ds) { return ds.findField(QStringLiteral("ESER"))->asInteger() <= year; });
    CFImpegni->setFiltered(true);
    table::TPar par;
    par.AddParam(commitmentEdit, S("IDIMP"), QString(), S("OUT"));
    if (!chapterEdit.isEmpty())
        par.AddParam(chapterEdit, S("IDCAPITOLO"), QString(), S("OUT"));
    const bool chosen = table::ShowLookUp(caller, par, DSImpegni, Caption(caller), table::LastLookUpUser());
    CFImpegni->setFiltered(false);
    CFImpegni->setFilterPredicate({});
    return chosen;
}

bool TQuotaPickers::ScegliCdc(QWidget* caller, const QString& chapter, const QString& codeControl, const QString& descriptionLabel)
{
    if (chapter.trimmed().isEmpty())
        return false;
    Open();
    table::TPar par;
    par.AddParam(QString(), S("IDCAPITOLO"), chapter.trimmed(), S("IN"), true);
    par.AddParam(codeControl, S("CODCDC"), QString(), S("OUT"));
    if (!descriptionLabel.isEmpty())
        par.AddParam(descriptionLabel, S("DESCDC"), QString(), S("OUT"));
    return table::ShowLookUp(caller, par, DSCdc, Caption(caller), table::LastLookUpUser());
}

} // namespace corvan::loans
