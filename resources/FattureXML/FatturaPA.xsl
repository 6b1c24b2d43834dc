<?xml version="1.0" encoding="UTF-8"?>
<!-- An electronic invoice (FatturaPA 1.2, ordinary or to the public administration) as a page:
     the parties, the document's data, its lines, the VAT summary and the payment. The elements
     under the root carry no namespace; the root is matched by its local name. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>

  <xsl:template match="/">
    <html>
      <head>
        <meta charset="UTF-8"/>
        <title>Fattura elettronica</title>
        <style>
          body { font-family: sans-serif; font-size: 10pt; margin: 2em; }
          h1 { font-size: 14pt; }
          h2 { font-size: 11pt; margin-top: 1.5em; border-bottom: 1px solid #999; }
          table { border-collapse: collapse; width: 100%; }
          th, td { border: 1px solid #bbb; padding: 3px 6px; text-align: left; vertical-align: top; }
          th { background: #eee; }
          td.n { text-align: right; }
          .parti td { border: none; width: 50%; }
        </style>
      </head>
      <body>
        <xsl:apply-templates select="*[local-name() = 'FatturaElettronica']"/>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="*[local-name() = 'FatturaElettronica']">
    <xsl:variable name="h" select="FatturaElettronicaHeader"/>
    <h1>Fattura elettronica <xsl:value-of select="$h/DatiTrasmissione/FormatoTrasmissione"/></h1>
    <table class="parti">
      <tr>
        <td>
          <h2>Cedente / prestatore</h2>
          <xsl:apply-templates select="$h/CedentePrestatore"/>
        </td>
        <td>
          <h2>Cessionario / committente</h2>
          <xsl:apply-templates select="$h/CessionarioCommittente"/>
        </td>
      </tr>
    </table>
    <p>Codice destinatario: <xsl:value-of select="$h/DatiTrasmissione/CodiceDestinatario"/>
       - progressivo di invio: <xsl:value-of select="$h/DatiTrasmissione/ProgressivoInvio"/></p>
    <xsl:apply-templates select="FatturaElettronicaBody"/>
  </xsl:template>

  <xsl:template match="CedentePrestatore | CessionarioCommittente">
    <xsl:variable name="a" select="DatiAnagrafici"/>
    <b>
      <xsl:value-of select="$a/Anagrafica/Denominazione"/>
      <xsl:value-of select="$a/Anagrafica/Nome"/>
      <xsl:if test="$a/Anagrafica/Cognome"><xsl:text> </xsl:text><xsl:value-of select="$a/Anagrafica/Cognome"/></xsl:if>
    </b>
    <br/>
    <xsl:if test="$a/IdFiscaleIVA">Partita IVA: <xsl:value-of select="$a/IdFiscaleIVA/IdPaese"/><xsl:value-of select="$a/IdFiscaleIVA/IdCodice"/><br/></xsl:if>
    <xsl:if test="$a/CodiceFiscale">Codice fiscale: <xsl:value-of select="$a/CodiceFiscale"/><br/></xsl:if>
    <xsl:if test="$a/RegimeFiscale">Regime fiscale: <xsl:value-of select="$a/RegimeFiscale"/><br/></xsl:if>
    <xsl:value-of select="Sede/Indirizzo"/><xsl:text> </xsl:text><xsl:value-of select="Sede/NumeroCivico"/><br/>
    <xsl:value-of select="Sede/CAP"/><xsl:text> </xsl:text><xsl:value-of select="Sede/Comune"/>
    <xsl:if test="Sede/Provincia"> (<xsl:value-of select="Sede/Provincia"/>)</xsl:if>
    <xsl:text> </xsl:text><xsl:value-of select="Sede/Nazione"/>
  </xsl:template>

  <xsl:template match="FatturaElettronicaBody">
    <xsl:variable name="d" select="DatiGenerali/DatiGeneraliDocumento"/>
    <h2>Documento</h2>
    <table>
      <tr><th>Tipo</th><th>Numero</th><th>Data</th><th>Divisa</th><th>Totale</th></tr>
      <tr>
        <td><xsl:value-of select="$d/TipoDocumento"/></td>
        <td><xsl:value-of select="$d/Numero"/></td>
        <td><xsl:value-of select="$d/Data"/></td>
        <td><xsl:value-of select="$d/Divisa"/></td>
        <td class="n"><xsl:value-of select="$d/ImportoTotaleDocumento"/></td>
      </tr>
    </table>
    <xsl:if test="$d/Causale"><p>Causale: <xsl:value-of select="$d/Causale"/></p></xsl:if>
    <xsl:if test="DatiGenerali/DatiOrdineAcquisto | DatiGenerali/DatiContratto | DatiGenerali/DatiConvenzione">
      <h2>Riferimenti</h2>
      <table>
        <tr><th>Documento</th><th>Data</th><th>CIG</th><th>CUP</th></tr>
        <xsl:for-each select="DatiGenerali/DatiOrdineAcquisto | DatiGenerali/DatiContratto | DatiGenerali/DatiConvenzione">
          <tr>
            <td><xsl:value-of select="IdDocumento"/></td>
            <td><xsl:value-of select="Data"/></td>
            <td><xsl:value-of select="CodiceCIG"/></td>
            <td><xsl:value-of select="CodiceCUP"/></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
    <h2>Dettaglio</h2>
    <table>
      <tr><th>N.</th><th>Descrizione</th><th>Quantità</th><th>Prezzo unitario</th><th>Prezzo totale</th><th>IVA %</th><th>Natura</th></tr>
      <xsl:for-each select="DatiBeniServizi/DettaglioLinee">
        <tr>
          <td><xsl:value-of select="NumeroLinea"/></td>
          <td><xsl:value-of select="Descrizione"/></td>
          <td class="n"><xsl:value-of select="Quantita"/></td>
          <td class="n"><xsl:value-of select="PrezzoUnitario"/></td>
          <td class="n"><xsl:value-of select="PrezzoTotale"/></td>
          <td class="n"><xsl:value-of select="AliquotaIVA"/></td>
          <td><xsl:value-of select="Natura"/></td>
        </tr>
      </xsl:for-each>
    </table>
    <h2>Riepilogo IVA</h2>
    <table>
      <tr><th>Aliquota %</th><th>Natura</th><th>Imponibile</th><th>Imposta</th><th>Esigibilità</th></tr>
      <xsl:for-each select="DatiBeniServizi/DatiRiepilogo">
        <tr>
          <td class="n"><xsl:value-of select="AliquotaIVA"/></td>
          <td><xsl:value-of select="Natura"/></td>
          <td class="n"><xsl:value-of select="ImponibileImporto"/></td>
          <td class="n"><xsl:value-of select="Imposta"/></td>
          <td><xsl:value-of select="EsigibilitaIVA"/></td>
        </tr>
      </xsl:for-each>
    </table>
    <xsl:if test="DatiPagamento">
      <h2>Pagamento</h2>
      <table>
        <tr><th>Condizioni</th><th>Modalità</th><th>Scadenza</th><th>Importo</th><th>IBAN</th></tr>
        <xsl:for-each select="DatiPagamento/DettaglioPagamento">
          <tr>
            <td><xsl:value-of select="../CondizioniPagamento"/></td>
            <td><xsl:value-of select="ModalitaPagamento"/></td>
            <td><xsl:value-of select="DataScadenzaPagamento"/></td>
            <td class="n"><xsl:value-of select="ImportoPagamento"/></td>
            <td><xsl:value-of select="IBAN"/></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
  </xsl:template>
</xsl:stylesheet>
