#include "budget/structure/PegSplitPages.h"

namespace corvan::budget {

struct TPegSplitPages::Impl {
    TDMPEG* peg = nullptr;
    PegSplitContext ctx;
    QWidget *prg = nullptr, *cdc = nullptr, *dest = nullptr;
};

TPegSplitPages::TPegSplitPages(TDMPEG* peg, PegSplitContext ctx, QWidget* parent)
    : QObject(parent), d(new Impl{peg, std::move(ctx)})
{
    d->prg = new QWidget(parent);
    d->prg->setObjectName(QStringLiteral("TSPrg"));
    d->cdc = new QWidget(parent);
    d->cdc->setObjectName(QStringLiteral("TSCdc"));
    d->dest = new QWidget(parent);
    d->dest->setObjectName(QStringLiteral("TSDest"));
}

TPegSplitPages::~TPegSplitPages() { delete d; }

QWidget* TPegSplitPages::pagePrg() const { return d->prg; }
QWidget* TPegSplitPages::pageCdc() const { return d->cdc; }
QWidget* TPegSplitPages::pageDest() const { return d->dest; }
void TPegSplitPages::retranslateUi() {}
void TPegSplitPages::LoadChapter(const QString&, const QString&) {}
void TPegSplitPages::DiscardSessionCopies() {}
void TPegSplitPages::RefreshSubPages() {}

} // namespace corvan::budget
