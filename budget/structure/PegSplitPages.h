#pragma once
// The pages "P.E.G. per Progr.", "P.E.G. per C.d.C." and "Destinazione D' Uso" of the chapters form.
// They never touch the stored splits: loading a chapter copies them for the session, the dialogs and
// the delete buttons work on the copies, and the chapter's save takes them over.

#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>

namespace corvan::budget {

class TDMPEG;

struct PegSplitContext {                // what the pages need of the chapters form
    std::function<QString()> mode;      // "RICERCA" / "INSERIMENTO" / "MODIFICA"
    std::function<bool()> enterModify;  // SetMode("MODIFICA"); true when the form is in it
    std::function<bool()> planApproved, planConfirmed;
    QString rights, caption;
    QString user;                       // for the look-ups' status bar
};

class TPegSplitPages : public QObject {
    Q_OBJECT
public:
    TPegSplitPages(TDMPEG* peg, PegSplitContext ctx, QWidget* parent);
    ~TPegSplitPages() override;

    QWidget* pagePrg() const;
    QWidget* pageCdc() const;
    QWidget* pageDest() const;
    void retranslateUi();
    void LoadChapter(const QString& chapterId, const QString& side);
    void DiscardSessionCopies();
    void RefreshSubPages();
    // The form reads its rights again on every change of year.
    void SetRights(const QString& rights);

signals:
    void destinationsChanged(); // assessments footer refresh

private:
    struct Impl;
    Impl* d;
};

} // namespace corvan::budget
