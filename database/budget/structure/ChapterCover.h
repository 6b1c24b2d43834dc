#pragma once
// The cover of the expenditure writes: what commits a chapter (a commitment, an increase of one, a
// variation taken away, a commitment moved onto it) may take at most what the chapter has available
// (Figures.h). The chapter is held from the moment its availability is read to the commit, so that
// two sessions committing on it queue up and the second sees what the first took. A write that leaves
// the availability as it was or raises it always passes, even on a chapter already below zero.

#include "values/Amount.h"
#include "database/engine/Function.h"

#include <QVariant>

namespace corvan::db::figures {

class ChapterCover {
public:
    // Holds the chapter `chapter` and reads what it has available; a null chapter covers nothing.
    ChapterCover(CallContext& c, const QVariant& chapter);
    // The chapter the commitment `idImp` stands on, unless the commitment is cancelled.
    static ChapterCover OfCommitment(CallContext& c, const QVariant& idImp);

    // What the chapter had available when it was held.
    Amount before() const { return m_before; }
    // Refuses the write when it took the chapter below zero: after it the chapter has `after` left.
    void require(Amount after) const;
    // The same with the availability read again, once the write is made.
    void verify() const;

private:
    CallContext& m_c;
    QVariant m_chapter;
    QString m_label; // chapter/article
    Amount m_before;
};

} // namespace corvan::db::figures
