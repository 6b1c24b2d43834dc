#include "budget/structure/PegClassif118Page.h"

namespace corvan::budget {

struct TPegClassif118Page::Impl {
    TDMPEG* peg = nullptr;
    TDMTabBase* tabBase = nullptr;
};

TPegClassif118Page::TPegClassif118Page(TDMPEG* peg, TDMTabBase* tabBase, QWidget* parent)
    : QWidget(parent), d(new Impl{peg, tabBase})
{
    setObjectName(QStringLiteral("TSDL118"));
}

TPegClassif118Page::~TPegClassif118Page() { delete d; }

void TPegClassif118Page::retranslateUi() {}
void TPegClassif118Page::setEditable(bool) {}
void TPegClassif118Page::ClearChapter(bool) {}
void TPegClassif118Page::LoadChapter() {}
void TPegClassif118Page::SetClassificationCaptions(const QString&) {}
bool TPegClassif118Page::SaveChapterUEB118(const QString&) { return false; }
bool TPegClassif118Page::SaveChapterPFin(const QString&) { return true; }
QString TPegClassif118Page::ueb118() const { return {}; }
QString TPegClassif118Page::idDesPFin() const { return {}; }
QString TPegClassif118Page::idCofog() const { return {}; }
bool TPegClassif118Page::copFplur() const { return false; }
bool TPegClassif118Page::entrNoRicor() const { return false; }

} // namespace corvan::budget
