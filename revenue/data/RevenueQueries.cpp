/*
 * Declares, by one shared list of names, which columns hold amounts and which hold dates, and puts
 * translated titles on a data set's fields at each opening.
 */
#include "revenue/data/RevenueQueries.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"

#include <QCoreApplication>
#include <vector>

namespace corvan::revenue {

void TypeRevenueColumns(TCVOraDataSet* d)
{
    for (const char* amount : {"IMPRES", "IMPFATT", "IMPFIN", "IMPPAG", "IMPRIT", "IMPRITREV", "DISPONIB", "DISPONIBQUIET", "IMPORTO",
                               "IMPORTOTOT", "IMPCOMP", "IMPDEST", "DISPIMPDEST", "IMPDESTREV", "IMPDESTACC", "DISPIMPDESTACC",
                               "DISPDESTACC", "IMPCOLL", "AGGANC", "AUMCOMP", "DIMCOMP", "AUMRES", "DIMRES", "DISPREVFIN", "IMPQUIET",
                               "IMPDIMCOMP", "IMPDIMRES"})
        d->setColumnType(QString::fromLatin1(amount), FieldType::Amount);
    for (const char* date : {"DTAFAT", "DTAREG", "DTAPROTGEN", "DTASCAD", "DTAPAG", "DTASTAMPA", "DTADISTINTA", "DTAINIZIO", "DTAFINE",
                             "DATA", "DTADISSTOR", "DTADISANN", "DTAREIMP", "DTAPAGINC", "DTAVALUTA", "DTAIMPORT", "DTACONTAB",
                             "DTACREAZTRAC"})
        d->setColumnType(QString::fromLatin1(date), FieldType::Date);
}

void LabelFields(TDataSet* dataSet, const char* context, std::initializer_list<FieldLabel> labels)
{
    // The list's elements may be gone once this call returns, so the lambda kept for later
    // openings holds a copy. The copy still carries bare pointers, as does context: pass string
    // literals.
    const std::vector<FieldLabel> list(labels);
    const auto apply = [dataSet, context, list] {
        for (const FieldLabel& l : list)
            if (TField* f = dataSet->findField(QString::fromLatin1(l.field)))
                f->setDisplayLabel(QCoreApplication::translate(context, l.label));
    };
    // With the data set as the context object too, the connection ends with it.
    QObject::connect(dataSet, &TDataSet::afterOpen, dataSet, apply);
    // Covers a data set opened before this call.
    apply();
}

} // namespace corvan::revenue
