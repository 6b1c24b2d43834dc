/*
 * Supplies a payment order template and a drawn coat of arms as shared test data. The template
 * reads its rows from the pipeline mandati and, for each order, the instalments of the pipeline
 * quote with the same IDMAND, so a run has to provide both. ESERCIZIO must also resolve, and the
 * image and LabelComune carry no content of their own in the text. Both definitions are inline, so
 * several test sources can include the header.
 */
#pragma once
// The list of payment orders used by several tests: two groups (section, chapter) with totals, a
// linked sub-report of instalments and "page N of M" in the footer.

#include "platform/report/ReportEngine.h"
#include "platform/report/TemplateReader.h"
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace corvan::report::testdata {

// Each total differs only in where it resets: TotCap at a chapter, TotSez at a section, TotGen not
// at all. Two chapters of 100 and 50 in one section give 100, then 50, then 150 for the section.
// The row amounts and the two group totals share x=140 w=42, which keeps the figures in one
// column.
inline const char* OrdersTemplate = R"RTM(
# Elenco dei mandati per sezione e capitolo
report title="Elenco dei mandati di pagamento" pipeline=mandati
page size=A4 orientation=portrait margins=12,12,12,15
font Tahoma size=8.5

band pageHeader height=33
  image StemmaComune x=0 y=0 w=16 h=19
  label LabelComune x=20 y=1 w=130 h=6 font="Tahoma,13,bold"
  label LabelIndirizzo x=20 y=7.5 w=130 h=4.5 text="Piazza del Municipio, 1 - 38100 Valdoria"
  label LabelTitolo x=20 y=13 w=130 h=5.5 text="Elenco dei mandati di pagamento" font="Tahoma,11,bold"
  field Esercizio x=150 y=1 w=33 h=5 expr="'Esercizio ' & ESERCIZIO" right bold size=10
  line x=0 y=21 w=183 h=0 pen=0.5
  shape x=0 y=25 w=183 h=6.5 fill=#e4e4e4 pen=0.2
  label x=1 y=25.5 w=15 h=5.5 text="Num." bold right
  label x=19 y=25.5 w=20 h=5.5 text="Data" bold
  label x=41 y=25.5 w=95 h=5.5 text="Beneficiario" bold
  label x=140 y=25.5 w=42 h=5.5 text="Importo" bold right

group GrpSez break=SEZ keepTogether=no reprintHeader=yes
  band header height=8
    field x=0 y=2 w=183 h=5.5 expr="'Sezione ' & SEZ & ' - ' & DESSEZ" font="Tahoma,10,bold"
  band footer height=10
    line x=110 y=1 w=73 h=0 pen=0.4
    field x=60 y=2.5 w=80 h=5 expr="'Totale sezione ' & SEZ" bold right
    calc TotSez x=140 y=2.5 w=42 h=5 field=IMPORTO func=sum reset=GrpSez format=currency bold right

group GrpCap break=CAP
  band header height=6.5
    field x=6 y=1 w=170 h=5 expr="'Capitolo ' & CAP & ' - ' & DESCAP" bold italic
  band footer height=7
    line x=140 y=0.5 w=43 h=0 pen=0.2
    field x=60 y=1.2 w=80 h=4.6 expr="'Totale capitolo ' & CAP" right
    calc TotCap x=140 y=1.2 w=42 h=4.6 field=IMPORTO func=sum reset=GrpCap format=currency right

band detail height=4.6
  field x=1 y=0 w=15 h=4.6 field=NUM right
  field x=19 y=0 w=20 h=4.6 field=DATA format=dd/mm/yyyy
  field x=41 y=0 w=95 h=4.6 field=BENEF
  field x=140 y=0 w=42 h=4.6 field=IMPORTO format=currency right
  subreport Quote x=46 pipeline=quote link=IDMAND=IDMAND
    band detail height=4
      field x=0 y=0 w=70 h=4 expr="'quota n. ' & NUMQUOTA & ' scad. ' & format(SCADENZA, 'dd/mm/yyyy')" italic size=7.5 color=#404040
      field x=74 y=0 w=20 h=4 field=IMPQUOTA format=amount italic size=7.5 right color=#404040

band summary height=22
  line x=0 y=2 w=183 h=0 pen=0.6
  label x=60 y=4 w=80 h=6 text="TOTALE GENERALE" font="Tahoma,10,bold" right
  calc TotGen x=130 y=4 w=52 h=6 field=IMPORTO func=sum format=currency font="Tahoma,10,bold" right
  label x=60 y=11 w=80 h=5 text="Numero dei mandati" right
  calc NumMand x=140 y=11 w=42 h=5 func=count right

band pageFooter height=9
  line x=0 y=1 w=183 h=0 pen=0.3 color=#808080
  field x=0 y=2.5 w=60 h=4.5 expr="'Stampato il ' & format(PrintDate, 'dd/mm/yyyy')" color=#606060 size=7.5
  label x=60 y=2.5 w=63 h=4.5 text="Corvan - Servizi finanziari" center color=#606060 size=7.5
  pagenumber x=133 y=2.5 w=50 h=4.5 text="Pagina {page} di {pages}" right size=7.5
)RTM";

// A coat of arms drawn in code: a shield with a cross.
inline QImage coatOfArms()
{
    // The 160 by 190 pixels have the proportions of the 16 by 19 mm image box in the template, ten
    // pixels to the millimetre.
    QImage img(160, 190, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so it is cleared before painting; what lies outside
    // the shield stays transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shield;
    shield.moveTo(10, 10);
    shield.lineTo(150, 10);
    shield.lineTo(150, 100);
    // The two curves mirror each other about x=80 and meet in the tip at (80, 185).
    shield.quadTo(150, 160, 80, 185);
    shield.quadTo(10, 160, 10, 100);
    shield.closeSubpath();
    p.setPen(QPen(QColor(120, 90, 10), 5));
    p.setBrush(QColor(200, 30, 40));
    p.drawPath(shield);
    // Without a pen the two bars get no outline, so they merge into one cross; both are centred on
    // x=80 and cover the shield drawn before them.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(65, 25, 30, 140);
    p.drawRect(25, 70, 110, 30);
    return img;
}

} // namespace corvan::report::testdata
