#pragma once
// The page "Classificaz. D.Lgs. 118/2011" of the chapters form: the chapter's harmonised unit (four
// levels that depend on the side), its financial-plan item, COFOG and the multi-year fund flags.

#include <QString>
#include <QWidget>

namespace corvan::budget {

class TDMPEG;
class TDMTabBase;

class TPegClassif118Page : public QWidget {
    Q_OBJECT
public:
    TPegClassif118Page(TDMPEG* peg, TDMTabBase* tabBase, QWidget* parent = nullptr);
    ~TPegClassif118Page() override;

    void retranslateUi();
    void setEditable(bool on); // read right and not "RICERCA"
    void ClearChapter(bool all);
    void LoadChapter(); // from TDMPEG.CfCapitoliPegLkp's current row
    void SetClassificationCaptions(const QString& side);
    bool SaveChapterUEB118(const QString& chapterId); // its outcome is the save's 21st value
    bool SaveChapterPFin(const QString& chapterId);
    QString ueb118() const;
    QString idDesPFin() const;
    QString idCofog() const;
    bool copFplur() const;
    bool entrNoRicor() const;

signals:
    void massivelyClassified(); // the form then runs RefreshChapterViews

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Impl;
    Impl* d;
};

} // namespace corvan::budget
