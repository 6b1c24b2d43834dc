/*
 * Gives the fields of an open data set their translated captions and hides the technical ones.
 * SetColumnTitles walks the fields and looks each upper-cased name up in one shared table; the
 * rule that hides identities applies only to names the table lacks. A field that meets neither
 * case keeps the label and visibility it had.
 */
#include "budget/structure/ColumnTitles.h"

#include "core/data/DataSet.h"

#include <QCoreApplication>
#include <QHash>

namespace corvan::budget {

namespace {

// The table is built at the first call and then shared by all data sets. The values are plain
// literals, not translated text, so they stay valid for the life of the program and do not depend
// on the language in force when the table was built.
const QHash<QString, const char*>& Titles()
{
    // The keys must be in upper case, since the look-up converts the field name before searching;
    // a key with a small letter would not be found. QT_TRANSLATE_NOOP only marks the text for the
    // translation tools and leaves the literal as it is. Its context has to stay equal to the one
    // passed to translate below, or the Italian source text would be shown untranslated. Several
    // names may share a caption, as CODTIT and CODTIT118 do.
    static const QHash<QString, const char*> titles{
        {QStringLiteral("APP"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Parte")}, {QStringLiteral("CODTIT"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Titolo")}, {QStringLiteral("DESTIT"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione del titolo")}, {QStringLiteral("SERVCONTOTERZI"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Conto Terzi")},
        {QStringLiteral("CODCAT"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cat./Funz.")}, {QStringLiteral("DESCAT"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione cat./funz.")}, {QStringLiteral("CODRIS"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Risorsa")}, {QStringLiteral("DESRISORSA"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione della risorsa")},
        {QStringLiteral("CODSER"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Servizio")}, {QStringLiteral("DESSER"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione del servizio")}, {QStringLiteral("CODRESP"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Responsabile")}, {QStringLiteral("DESRESP"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Nome del responsabile")},
        {QStringLiteral("CODINT"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Intervento")}, {QStringLiteral("DESINT"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione dell'intervento")}, {QStringLiteral("CODVOCE"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Voce")}, {QStringLiteral("DESVOCE"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione della voce")},
        {QStringLiteral("CODVOCEESTESO"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Voce estesa")}, {QStringLiteral("FLATTIVO"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "In uso")}, {QStringLiteral("CODGEST"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Gest.")}, {QStringLiteral("DESGEST"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")},
        {QStringLiteral("DTAINIZIO"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Dal")}, {QStringLiteral("DTAFINE"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Al")}, {QStringLiteral("TIPO"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Livello")}, {QStringLiteral("CODICE"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Codice")}, {QStringLiteral("DES"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")},
        {QStringLiteral("DTAINI"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Dal")}, {QStringLiteral("DTAFIN"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Al")}, {QStringLiteral("CODMISS"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Missione")}, {QStringLiteral("CODTIT118"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Titolo")}, {QStringLiteral("CODTIPOLOG"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipologia")},
        {QStringLiteral("CODMIS"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Missione")}, {QStringLiteral("CODPRO"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Programma")}, {QStringLiteral("CODMISPRO"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Missione e programma")}, {QStringLiteral("SIGLACOFOG_P"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Divisione")},
        {QStringLiteral("DESCOFOG_P"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione della divisione")}, {QStringLiteral("SIGLACOFOG_F"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Gruppo")}, {QStringLiteral("DESCOFOG_F"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione del gruppo")},
        {QStringLiteral("IDDEST"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Dest.")}, {QStringLiteral("DESDEST"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Des. Dest.")}, {QStringLiteral("DESTIPODEST"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipo ")}, {QStringLiteral("CODALLEG"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Codice")},
        {QStringLiteral("DESALLEG"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")}, {QStringLiteral("CODVERS"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Codice")}, {QStringLiteral("DESVERS"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")}, {QStringLiteral("CODCUP"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Codice")},
        {QStringLiteral("DESCUP"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")}, {QStringLiteral("CODCIG"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Codice")}, {QStringLiteral("DESCIG"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")},
    };
    return titles;
}

} // namespace

void SetColumnTitles(TDataSet* dataSet)
{
    // A null data set is accepted and ignored, so a caller need not test for one.
    if (!dataSet)
        return;
    // With no fields the loop does nothing, so calling this before the fields exist leaves them
    // without captions when they are built later.
    for (int i = 0; i < dataSet->fieldCount(); ++i) {
        TField* f = dataSet->fieldAt(i);
        // Makes the match independent of the case the query used: "codtit" and "CodTit" both find
        // CODTIT.
        const QString name = f->fieldName().toUpper();
        // The table is asked before the hiding rule, and the order matters: IDDEST begins with ID
        // but has a caption, so it stays visible as "Cod. Dest.", while IDCAPITOLO has none and is
        // hidden. A new column whose name begins with ID therefore needs an entry in the table to
        // be seen. ESER is in neither group and is left alone. Nothing here makes a hidden field
        // visible again.
        if (const char* title = Titles().value(name, nullptr))
            f->setDisplayLabel(QCoreApplication::translate("corvan::ColumnTitles", title));
        else if (name == QLatin1String("ID") || name.startsWith(QLatin1String("ID")) || name == QLatin1String("CODSES")
                 || name == QLatin1String("TMSLOCK"))
            f->setVisible(false); // row identities and parent keys
    }
}

} // namespace corvan::budget
