#!/usr/bin/env python3
"""Writes the sample act-draft templates (ODT and DOCX) beside this script.

The templates hold the six merge fields the drafts of the register of acts fill: Dirigente, DesCDR,
EdtNumAtto, EdtDataAtto, MOggetto and Capitoli. A body replaces them with its own in the folder of the
option PATHTEMPLATE. Run again after changing the texts below; the output is the same for the same input.
"""
import os
import zipfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
STAMP = (2024, 1, 1, 0, 0, 0)

TEMPLATES = {
    "Templ_Liq": "DETERMINAZIONE DI LIQUIDAZIONE",
    "Templ_ImpAcc": "DETERMINAZIONE DI IMPEGNO / ACCERTAMENTO",
    "Templ_Prop": "PROPOSTA DI DETERMINAZIONE",
    "template3": "ATTO",
}

# (label, field) lines of the body; a field of None is a plain paragraph.
BODY = [
    ("Determinazione n. ", "EdtNumAtto", " del ", "EdtDataAtto"),
    ("Centro di responsabilità: ", "DesCDR"),
    ("Il dirigente: ", "Dirigente"),
    ("Oggetto: ", "MOggetto"),
    ("Capitoli di P.E.G.:",),
    ("", "Capitoli"),
    ("IL DIRIGENTE",),
]


def entry(name):
    info = zipfile.ZipInfo(name, STAMP)
    info.compress_type = zipfile.ZIP_DEFLATED
    return info


def write_zip(path, parts, stored_first=None):
    with zipfile.ZipFile(path, "w") as z:
        if stored_first:
            info = zipfile.ZipInfo(stored_first[0], STAMP)
            info.compress_type = zipfile.ZIP_STORED
            z.writestr(info, stored_first[1])
        for name, data in parts:
            z.writestr(entry(name), data)


# --- ODT ---------------------------------------------------------------------------------------------

ODT_NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
          'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
          'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
          'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
          'xmlns:meta="urn:oasis:names:tc:opendocument:xmlns:meta:1.0" office:version="1.3"')


def odt_field(name):
    return ('<text:database-display text:table-name="MergeData" text:table-type="table" '
            f'text:column-name="{name}" text:database-name="MailMergeDatasource">&lt;{name}&gt;'
            '</text:database-display>')


def odt(path, title):
    paras = [f'<text:p text:style-name="Titolo">{escape(title)}</text:p>']
    for line in BODY:
        texts = []
        for i, part in enumerate(line):
            texts.append(escape(part) if i % 2 == 0 else odt_field(part))
        paras.append('<text:p text:style-name="Standard">' + "".join(texts) + "</text:p>")
    content = (f'<?xml version="1.0" encoding="UTF-8"?>\n<office:document-content {ODT_NS}>'
               '<office:automatic-styles/><office:body><office:text>'
               '<text:sequence-decls/>' + "".join(paras) + '</office:text></office:body></office:document-content>')
    styles = (f'<?xml version="1.0" encoding="UTF-8"?>\n<office:document-styles {ODT_NS}>'
              '<office:styles>'
              '<style:style style:name="Standard" style:family="paragraph">'
              '<style:paragraph-properties fo:margin-bottom="0.2cm"/>'
              '<style:text-properties fo:font-family="Liberation Serif" fo:font-size="12pt"/></style:style>'
              '<style:style style:name="Titolo" style:family="paragraph" style:parent-style-name="Standard">'
              '<style:paragraph-properties fo:text-align="center" fo:margin-bottom="0.5cm"/>'
              '<style:text-properties fo:font-size="14pt" fo:font-weight="bold"/></style:style>'
              '</office:styles>'
              '<office:automatic-styles><style:page-layout style:name="pm1">'
              '<style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" fo:margin-top="2cm" '
              'fo:margin-bottom="2cm" fo:margin-left="2cm" fo:margin-right="2cm"/></style:page-layout>'
              '</office:automatic-styles>'
              '<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1"/>'
              '</office:master-styles></office:document-styles>')
    meta = (f'<?xml version="1.0" encoding="UTF-8"?>\n<office:document-meta {ODT_NS}><office:meta>'
            f'<meta:generator>Corvan</meta:generator></office:meta></office:document-meta>')
    manifest = ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.3">'
                '<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.text"/>'
                '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
                '<manifest:file-entry manifest:full-path="styles.xml" manifest:media-type="text/xml"/>'
                '<manifest:file-entry manifest:full-path="meta.xml" manifest:media-type="text/xml"/>'
                '</manifest:manifest>')
    write_zip(path, [("content.xml", content), ("styles.xml", styles), ("meta.xml", meta),
                     ("META-INF/manifest.xml", manifest)],
              stored_first=("mimetype", "application/vnd.oasis.opendocument.text"))


# --- DOCX --------------------------------------------------------------------------------------------

W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'


def run(text, bold=False):
    props = "<w:rPr><w:b/></w:rPr>" if bold else ""
    return f'<w:r>{props}<w:t xml:space="preserve">{escape(text)}</w:t></w:r>'


def docx_field(name, simple):
    shown = run(f"\u00ab{name}\u00bb")
    if simple:
        return f'<w:fldSimple w:instr=" MERGEFIELD {name} \\* MERGEFORMAT ">{shown}</w:fldSimple>'
    # The complex form, as the word processor writes it, the instruction split over two runs.
    return ('<w:r><w:fldChar w:fldCharType="begin"/></w:r>'
            '<w:r><w:instrText xml:space="preserve"> MERGEFIELD </w:instrText></w:r>'
            f'<w:r><w:instrText xml:space="preserve">{name} \\* MERGEFORMAT </w:instrText></w:r>'
            '<w:r><w:fldChar w:fldCharType="separate"/></w:r>' + shown +
            '<w:r><w:fldChar w:fldCharType="end"/></w:r>')


def docx(path, title):
    paras = [f'<w:p><w:pPr><w:jc w:val="center"/></w:pPr>{run(title, bold=True)}</w:p>']
    n = 0
    for line in BODY:
        parts = []
        for i, part in enumerate(line):
            if i % 2 == 0:
                if part:
                    parts.append(run(part))
            else:
                parts.append(docx_field(part, simple=n % 2 == 0))
                n += 1
        paras.append("<w:p>" + "".join(parts) + "</w:p>")
    document = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                f'<w:document {W}><w:body>' + "".join(paras) +
                '<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>'
                '<w:pgMar w:top="1134" w:right="1134" w:bottom="1134" w:left="1134" w:header="708" w:footer="708" w:gutter="0"/>'
                '</w:sectPr></w:body></w:document>')
    settings = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                f'<w:settings {W}><w:mailMerge><w:mainDocumentType w:val="formLetters"/>'
                '<w:dataType w:val="textFile"/><w:query w:val="SELECT * FROM MergeData"/></w:mailMerge>'
                '<w:defaultTabStop w:val="708"/></w:settings>')
    content_types = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                     '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                     '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                     '<Default Extension="xml" ContentType="application/xml"/>'
                     '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
                     '<Override PartName="/word/settings.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml"/>'
                     '</Types>')
    rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>'
            '</Relationships>')
    doc_rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings" Target="settings.xml"/>'
                '</Relationships>')
    write_zip(path, [("[Content_Types].xml", content_types), ("_rels/.rels", rels),
                     ("word/document.xml", document), ("word/_rels/document.xml.rels", doc_rels),
                     ("word/settings.xml", settings)])


if __name__ == "__main__":
    for name, title in TEMPLATES.items():
        odt(os.path.join(HERE, name + ".odt"), title)
        docx(os.path.join(HERE, name + ".docx"), title)
