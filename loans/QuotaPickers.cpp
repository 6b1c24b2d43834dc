/*
 * Look-ups let the user choose a chapter, a commitment, a cost centre or a destination of use for
 * a loan quota. The first three run on queries owned here, opened on demand by Open. Destinations
 * borrow three queries of the shared movements module: OpenDestinations saves their settings and
 * rewires them to the chapter list, and CloseDestinations puts them back. Between the two calls,
 * placing CfCapitoliPeg on a chapter decides which destinations are seen.
 */
#include "loans/QuotaPickers.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FrmLookUp.h"
#include "expenditure/FrmDlgDestUso.h"
#include "expenditure/data/MovementQueries.h"
#include "movements/DMGestGenerale.h"

#include <QCoreApplication>
#include <QWidget>

namespace corvan::loans {

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
// Look-ups carry the title of the caller's window, or an empty one without a caller.
QString Caption(QWidget* caller) { return caller ? caller->window()->windowTitle() : QString(); }
} // namespace

TQuotaPickers::TQuotaPickers(TCVOraSession* session, QObject* parent) : QObject(parent)
{
    using expenditure::AddMovementQuery;
    CfCapitoliPeg = AddMovementQuery(this, session, S("CfCapitoliPeg"),
                                     S("SELECT c.IDCAPITOLO AS ID, c.IDCAPITOLO, c.ESER, c.UEB, c.NUMCDR, c.CAP, c.ART, c.DESANAGRCAP "
                                       "FROM VWFRMCAPPEGDES c WHERE c.APP = 'S' ORDER BY c.ESER, c.CAP, c.ART"),
                                     &DSCapitoliPeg, {S("DESANAGRCAP")}, nullptr, S("ID"), S("DSCapitoliPeg"));
    // Cancelled commitments, those with a DTAANN, are left out.
    CFImpegni = AddMovementQuery(this, session, S("CFImpegni"),
                                 S("SELECT i.IDIMP AS ID, i.IDIMP, i.ESER, i.NUMIMP, i.DTAIMP, i.IDCAPITOLO, i.OGGETTO FROM CFIMPEGNI i "
                                   "WHERE i.DTAANN IS NULL ORDER BY i.ESER, i.NUMIMP"),
                                 &DSImpegni, {S("OGGETTO")}, nullptr, S("ID"), S("DSImpegni"));
    CFImpegni->setColumnType(S("DTAIMP"), FieldType::Date);
    // The join repeats a centre for each of its chapters, so its code alone is no key. The ID
    // joins both: centre A1 on chapter 350 gives "A1/350".
    CFCdc = AddMovementQuery(this, session, S("CFCdcCapitale"),
                             S("SELECT c.CODCDC || '/' || CAST(p.IDCAPITOLO AS VARCHAR(20)) AS ID, c.CODCDC, p.IDCAPITOLO, c.DESCDC "
                               "FROM CFCENTRIDICOSTORICAVO c JOIN CFPEGPERCDC p ON p.CODCDC = c.CODCDC WHERE c.CODCDC <> '0' ORDER BY c.CODCDC"),
                             &DSCdc, {S("DESCDC")}, nullptr, S("ID"), S("DSCdcCapitale"));
    // the pickers list their columns under these titles, never under the bare column names, however
    // often a look-up opens them again; the chapter a centre is filtered by is not listed
    static const struct {
        const char* column;
        const char* title;
    } titles[] = {{"ID", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Codice")},
                  {"IDCAPITOLO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Id Capitolo")},
                  {"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Esercizio")},
                  {"UEB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "UEB")},
                  {"NUMCDR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "C.di R.")},
                  {"CAP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cap.")},
                  {"ART", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Art.")},
                  {"DESANAGRCAP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")},
                  {"IDIMP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Id Impegno")},
                  {"NUMIMP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Impegno n.")},
                  {"DTAIMP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")},
                  {"OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")},
                  {"CODCDC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "C.di C.")},
                  {"DESCDC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")}};
    // Titles are set after each opening. The table is static, so the handlers can still read it
    // after the constructor returns; findField gives null for titles of columns that a query does
    // not have.
    for (TCVOraQuery* q : {CfCapitoliPeg, CFImpegni, CFCdc})
        connect(q, &TDataSet::afterOpen, this, [q, cdc = q == CFCdc] {
            for (const auto& t : titles)
                if (TField* f = q->findField(S(t.column)))
                    f->setDisplayLabel(QCoreApplication::translate("corvan::ColumnTitles", t.title));
            if (TField* f = cdc ? q->findField(S("IDCAPITOLO")) : nullptr)
                f->setVisible(false);
        });
}

// Queries already open are left as they are, so callers can call this before each look-up.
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

// The year goes in as a fixed criterion, and the chosen chapter's id comes out into the control
// named by chapterEdit.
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
    // Commitments of earlier years may be chosen too: with 2024, those of 2022 and 2024 are listed
    // but not those of 2025. The year is a limit here, not a value to match, hence a filter
    // instead of an IN parameter.
    CFImpegni->setFilterPredicate([year](const TDataSet& ds) { return ds.findField(QStringLiteral("ESER"))->asInteger() <= year; });
    CFImpegni->setFiltered(true);
    table::TPar par;
    par.AddParam(commitmentEdit, S("IDIMP"), QString(), S("OUT"));
    if (!chapterEdit.isEmpty())
        par.AddParam(chapterEdit, S("IDCAPITOLO"), QString(), S("OUT"));
    const bool chosen = table::ShowLookUp(caller, par, DSImpegni, Caption(caller), table::LastLookUpUser());
    // The filter is taken off whether or not a row was chosen, since the same query serves later
    // calls with other years.
    CFImpegni->setFiltered(false);
    CFImpegni->setFilterPredicate({});
    return chosen;
}

bool TQuotaPickers::ScegliCdc(QWidget* caller, const QString& chapter, const QString& codeControl, const QString& descriptionLabel)
{
    // Centres are listed per chapter, so without one there is nothing to choose from.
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

// Gives the shared queries their own settings back if the caller has not done so.
TQuotaPickers::~TQuotaPickers() { CloseDestinations(); }

// Does nothing without the movements module, or when the queries are already borrowed: a second
// pass would save the altered settings as if they were the original ones.
void TQuotaPickers::OpenDestinations()
{
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    if (!g || !m_kept.empty())
        return;
    // Saved with the masters before their details; CloseDestinations relies on this order.
    for (TCVOraQuery* q : {g->VwFrmCfDestUso, g->VwFrmCfDestUsoDest, g->VwFrmCfDestUsoCap})
        m_kept.push_back({q, q->sql(), q->filterSql(), q->keyFields(), q->masterSource(), q->active()});
    // Closes the query before its text and master change, and drops the old filter so that it
    // cannot restrict the new rows.
    const auto reset = [g](TCVOraQuery* q, const QString& sql, TDataSource* master) {
        q->close();
        q->setSql(sql);
        q->setFilterSql(QString());
        q->setMasterSource(master);
    };
    // every destination of use, for the texts of the quotas' destinations
    reset(g->VwFrmCfDestUso, g->DefaultSql(g->VwFrmCfDestUso), nullptr);
    // the destinations of the chapter current among the pickers' chapters
    reset(g->VwFrmCfDestUsoDest, S("SELECT DISTINCT IDDEST, DESDEST, IDCAPITOLOS FROM VWFRMCFDESTUSO WHERE IDCAPITOLOS = :IDCAPITOLO"),
          DSCapitoliPeg);
    g->VwFrmCfDestUsoDest->setKeyFields(S("IDDEST"));
    reset(g->VwFrmCfDestUsoCap, g->DefaultSql(g->VwFrmCfDestUsoCap), g->DSDestUsoDest);
    g->VwFrmCfDestUsoCap->setFilterSql(S("IDCAPITOLOS = :IDCAPITOLOS AND IDDEST = :IDDEST"));
    // The chapter list has to be open first, because the second query takes its IDCAPITOLO
    // parameter from the current chapter.
    Open();
    for (TCVOraQuery* q : {g->VwFrmCfDestUso, g->VwFrmCfDestUsoDest, g->VwFrmCfDestUsoCap})
        q->open();
}

// With the module gone the saved pointers lead nowhere, so they are dropped unused. Otherwise each
// query is closed and restored, and only those that were open before are opened again.
void TQuotaPickers::CloseDestinations()
{
    if (!movements::TDMGestGenerale::instance())
        m_kept.clear(); // gone with the program's look-ups
    // given back in the reverse order, the details before their masters
    for (auto k = m_kept.rbegin(); k != m_kept.rend(); ++k) {
        k->query->close();
        k->query->setMasterSource(k->master);
        k->query->setSql(k->sql);
        k->query->setFilterSql(k->filter);
        k->query->setKeyFields(k->keys);
    }
    // and opened again masters first
    for (const Kept& k : m_kept)
        if (k.active)
            k.query->open();
    m_kept.clear();
}

// Moves the chapter list to the given chapter, which makes the dependent query show its
// destinations. The row stays there afterwards, and ScegliDestinazione reads its heading from it.
bool TQuotaPickers::HasDestinations(const QString& chapter)
{
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    if (!g || m_kept.empty() || chapter.trimmed().isEmpty() || !CfCapitoliPeg->active() ||
        !CfCapitoliPeg->locate(S("IDCAPITOLO"), chapter.trimmed().toLongLong()))
        return false;
    TCVOraQuery* dest = g->VwFrmCfDestUsoDest;
    return dest->active() && !dest->isEmpty();
}

// Finds the destination by its id among all of them, whatever the current chapter. When it is not
// found the text is empty, and so is dest if one was passed.
QString TQuotaPickers::DestinationText(const QString& use, QString* dest)
{
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    TCVOraQuery* all = g ? g->VwFrmCfDestUso : nullptr;
    const bool found = all && all->active() && !use.trimmed().isEmpty() && all->locate(S("IDDESTUSO"), use.trimmed().toLongLong());
    if (dest)
        *dest = found ? table::Field(all, "IDDEST") : QString();
    // Qualified because the member of the same name hides the free function.
    return found ? loans::DestinationText(all) : QString();
}

bool TQuotaPickers::ScegliDestinazione(const QString& chapter, QString& use, QString& dest, QString& text)
{
    // Besides the test, this places CfCapitoliPeg on the chapter whose fields make up the heading.
    if (!HasDestinations(chapter))
        return false;
    const auto field = [this](const char* name) { return table::Field(CfCapitoliPeg, name); };
    const QString heading = S(" Cap/Art: ") + field("CAP") + S("/") + field("ART") + S(" - UEB:") + field("UEB") + S(" - ") +
        table::ShownText(CfCapitoliPeg->findField(S("DESANAGRCAP")));
    // Works on a copy, so a cancelled dialog leaves the caller's use, dest and text unchanged.
    QString chosen = use;
    if (expenditure::TFormDlgDestUso::ShowForm(heading, S("S"), dest, chosen) != 1)
        return false;
    text = DestinationText(chosen, &dest);
    // a destination the list no longer holds is not kept
    use = text.isEmpty() ? QString() : chosen;
    return true;
}

// Destination "Scuole" with chapter 450, article 2, unit 0401 and "Alienazioni" reads "Scuole Cap
// : E 450/2 - 0401 Alienazioni". Without a row, or when both the description and CAPE are empty,
// the text is empty, which callers take as no destination.
QString DestinationText(TDataSet* row)
{
    if (!row || (table::Field(row, "DESDEST").isEmpty() && table::Field(row, "CAPE").isEmpty()))
        return QString();
    const auto field = [row](const char* name) { return table::Field(row, name); };
    return table::ShownText(row->findField(S("DESDEST"))) + QCoreApplication::translate("corvan::loans::TQuotaPickers", " Cap : E ") + field("CAPE") + S("/") + field("ARTE") + S(" - ") +
        field("UEBE") + S(" ") + table::ShownText(row->findField(S("DESANAGRCAPE")));
}

} // namespace corvan::loans
