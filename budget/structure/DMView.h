#pragma once
// TDMView: the look-up chains behind the navigation trees of the chapters form, each ending in the
// chapters that belong to it. The four chapter lists read the session's chapter views of the chosen
// year, so they have no text until the form gives them one.

#include <QObject>

namespace corvan {
class TCVOraQuery;
class TDataSource;
}

namespace corvan::budget {

class TDMView : public QObject {
    Q_OBJECT
public:
    explicit TDMView(QObject* parent = nullptr);
    ~TDMView() override;

    // responsibility centres -> assignments -> chapters
    TCVOraQuery *CfCDR, *CfCDRResp, *CfCapitoliPegDes;
    TDataSource *DSCfCDR, *DSCDRResp, *DSCapitoliPegDes;
    // managers -> assignments -> chapters
    TCVOraQuery *CfResp, *CfRespCdr, *CfCapitoliPegResp;
    TDataSource *DSResp, *DSRespCdr, *DSCfCapitoliPegResp;
    // cost centres -> chapters with a share on them
    TCVOraQuery *CfCDCDes, *CfCapitoliCDC;
    TDataSource *DSCDCDes, *DsCapitoliCDC;
    // revenue: titles -> categories -> units -> chapters
    TCVOraQuery *CfTitoliEntrata, *CfCategorieEntrata, *CfUEBEntrata, *CfCapitoliUEBEntrata;
    TDataSource *DSTitoliEntrata, *DSCategorieEntrata, *DSUEBEntrata, *DSCapitoliUEBEntrata;
    // expenditure: titles -> functions -> services -> units -> chapters
    TCVOraQuery *CfTitoliSpesa, *CfCategorieSpesa, *CfServiziSpesa, *CfUEBSpesa, *CfCapitoliUEBSpesa;
    TDataSource *DSTitoliSpesa, *DSCategorieSpesa, *DSServiziSpesa, *DSUEBSpesa, *DSCapitoliUEBSpesa;
    // destinations -> revenue chapters tied to them -> expenditure chapters they finance
    TCVOraQuery *CfDest, *CfDestEntrate, *CfDestSpese;
    TDataSource *DSCfDest, *DSDestEntrate, *DSDestSpese;
    // classifications and works -> chapters
    TCVOraQuery *CFClass, *CFClassCap;
    TDataSource *DSClass, *DSClassCap;

    // The chapter lists whose text follows the year (Des, Resp, UEB revenue, UEB expenditure).
    QList<TCVOraQuery*> ChapterLists() const;
    // The data sets whose text never changes, in the order they open.
    QList<TCVOraQuery*> FixedSets() const;
    // Every chapter list a save or a deletion shows again.
    QList<TCVOraQuery*> RefreshedLists() const;
};

} // namespace corvan::budget
