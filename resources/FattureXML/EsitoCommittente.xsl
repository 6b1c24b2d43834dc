<?xml version="1.0" encoding="UTF-8"?>
<!-- The buyer's outcome notification of an electronic invoice (accepted EC01, refused EC02) as a
     page. The elements under the root carry no namespace; the root is matched by its local name. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>

  <xsl:template match="/">
    <html>
      <head>
        <meta charset="UTF-8"/>
        <title>Notifica di esito</title>
        <style>
          body { font-family: sans-serif; font-size: 10pt; margin: 2em; }
          th, td { border: 1px solid #bbb; padding: 3px 6px; text-align: left; }
          table { border-collapse: collapse; }
          th { background: #eee; }
        </style>
      </head>
      <body>
        <xsl:for-each select="*[local-name() = 'NotificaEsitoCommittente']">
          <h1>
            <xsl:choose>
              <xsl:when test="Esito = 'EC01'">Fattura accettata</xsl:when>
              <xsl:when test="Esito = 'EC02'">Fattura rifiutata</xsl:when>
              <xsl:otherwise>Notifica di esito</xsl:otherwise>
            </xsl:choose>
          </h1>
          <table>
            <tr><th>Identificativo SdI</th><td><xsl:value-of select="IdentificativoSdI"/></td></tr>
            <tr><th>Fattura</th><td><xsl:value-of select="RiferimentoFattura/NumeroFattura"/>
              <xsl:if test="RiferimentoFattura/AnnoFattura"> del <xsl:value-of select="RiferimentoFattura/AnnoFattura"/></xsl:if></td></tr>
            <tr><th>Esito</th><td><xsl:value-of select="Esito"/></td></tr>
            <xsl:if test="Descrizione"><tr><th>Motivo</th><td><xsl:value-of select="Descrizione"/></td></tr></xsl:if>
            <tr><th>Messaggio del committente</th><td><xsl:value-of select="MessageIdCommittente"/></td></tr>
          </table>
        </xsl:for-each>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
