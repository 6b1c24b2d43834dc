/*
 * Checks that an expenditure write does not take more than its chapter has available. The
 * constructor locks the chapter row and reads the starting figure, so the object must be built
 * before the write; verify, called after it, reads the figure again and hands it to require, which
 * compares the two.
 */
#include "database/budget/structure/ChapterCover.h"

#include "values/Formats.h"
#include "database/budget/structure/Figures.h"

#include <QCoreApplication>

namespace corvan::db::figures {

namespace {

Amount ReadAvailable(CallContext& c, const QVariant& chapter)
{
    return Amount::fromCents(
        c.sql().scalar(QStringLiteral("SELECT %1 FROM CFCAPITOLIPEG c WHERE c.IDCAPITOLO = ?").arg(Available(Side::Expenditure, QStringLiteral("c"))),
                       {chapter})
            .toLongLong());
}

} // namespace

ChapterCover::ChapterCover(CallContext& c, const QVariant& chapter)
    : m_c(c)
{
    if (chapter.isNull())
        return;
    // a second session committing on the chapter waits here until this one commits
    const auto row = c.sql().firstRow(QStringLiteral("SELECT CAP, ART FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ? AND APP = 'S'") +
                                          c.sql().forUpdate(),
                                      {chapter});
    // A missing chapter or one of the other side leaves m_chapter null, which makes require and
    // verify return without a check.
    if (!row)
        return;
    m_chapter = chapter;
    m_label = row->at(0).toString() + QLatin1Char('/') + row->at(1).toString();
    m_before = ReadAvailable(c, chapter);
}

ChapterCover ChapterCover::OfCommitment(CallContext& c, const QVariant& idImp)
{
    return ChapterCover(c, c.sql().scalar(QStringLiteral("SELECT IDCAPITOLO FROM CFIMPEGNI WHERE IDIMP = ? AND DTAANN IS NULL"), {idImp}));
}

void ChapterCover::require(Amount after) const
{
    if (m_chapter.isNull() || after.cents() >= 0 || after.cents() >= m_before.cents())
        return;
    m_c.refuse(QCoreApplication::translate("corvan::db::figures::ChapterCover",
                                           "Disponibilità insufficiente sul capitolo %1: disponibili %2, richiesti %3.")
                   .arg(m_label, FormatAmount(m_before), FormatAmount(Amount::fromCents(m_before.cents() - after.cents()))));
}

void ChapterCover::verify() const
{
    if (!m_chapter.isNull())
        require(ReadAvailable(m_c, m_chapter));
}

} // namespace corvan::db::figures
