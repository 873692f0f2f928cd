// Service requests validate against their schemas; reply holders read a fixture of each outcome,
// start clean on every reading and keep nothing half-read.
#include <gtest/gtest.h>

#include "nfe/document/tests/fixtures.h"
#include "nfe/document/tests/xsd.h"
#include "nfe/document/xml/auxiliar.h"
#include "nfe/document/xml/eventos.h"
#include "nfe/document/xml/mensagens.h"

namespace vd::nfe {
namespace {

using teste::dataHora;
// A 44-digit access key, read as 35 (state), 1612 (year and month), 11222333000181 (CNPJ), 55
// (model), 001 (series), 000000123 (number), 1, 00000001 and the check digit 2. Tests below rely
// on its length and on the leading 35.
const QString kChave = QStringLiteral("35161211222333000181550010000001231000000012");
// Dereferences the parse result unchecked, so pass only literals that parse, such as "1.5".
Currency C(const char* s) {
  return *Currency::parse(QString::fromLatin1(s));
}

// What the signer adds before sending: a signature block after the signed group.
QString assinado(QString xml, const QString& fechamento, const QString& uri) {
  // The values only have to fit the schema's types. Both repeated-letter lengths are multiples of
  // four (344 = 4 x 86, 1600 = 4 x 400), which keeps them well-formed base64 without padding.
  TSignature s;
  s.URI = uri;
  s.DigestValue = QStringLiteral("nGiR0vBLMSmIfRl4LjQYhwvVNW8=");
  s.SignatureValue = QString(344, u'A');
  s.X509Certificate = QString(1600, u'B');
  s.GerarXML();
  // replace() acts on every occurrence of the closing tag, so this suits texts with one signed
  // group: two events would both receive a signature with the same URI. The text was taken by
  // value, so the caller's copy stays unsigned.
  xml.replace(fechamento, s.Gerador.ArquivoFormatoXML + fechamento);
  return xml;
}

// An empty result from the validator means the text was accepted. On failure the schema, the
// errors and the full XML are printed, because the helper is shared and its own line number would
// not tell which request failed.
void valido(const QString& xml, const char* schema) {
  const QString erros = teste::validar(xml, QString::fromLatin1(schema));
  EXPECT_TRUE(erros.isEmpty()) << schema << ": " << erros.toStdString() << "\n" << xml.toStdString();
}

class Mensagens : public ::testing::Test {
 protected:
  // GoogleTest runs this before the body of each TEST_F, so new tests get it by using the fixture;
  // a plain TEST would have to make the call itself, as the TXT writer test does.
  void SetUp() override { teste::fixarRelogio(); }
};

TEST_F(Mensagens, QueryRequestsValidate) {
  TConsStatServ st;
  st.tpAmb = taHomologacao;
  st.cUF = 35;
  st.Versao = QStringLiteral("3.10");
  EXPECT_TRUE(st.GerarXML());
  // Compared whole, not with contains(), so element order, the namespace and the absence of
  // whitespace between tags are all pinned here.
  EXPECT_EQ(st.Gerador.ArquivoFormatoXML,
            QStringLiteral("<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"3.10\"><tpAmb>2</tpAmb>"
                           "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>"));
  valido(st.Gerador.ArquivoFormatoXML, "PL_008i2/consStatServ_v3.10.xsd");
  EXPECT_TRUE(st.GerarXML());  // the text is emptied first
  EXPECT_EQ(st.Gerador.ArquivoFormatoXML.count(QStringLiteral("<consStatServ")), 1);

  TConsSitNFe sit;
  sit.chNFe = kChave;
  sit.Versao = QStringLiteral("3.10");
  EXPECT_TRUE(sit.GerarXML());
  valido(sit.Gerador.ArquivoFormatoXML, "PL_008i2/consSitNFe_v3.10.xsd");
  // Dropping the last digit leaves 43 of the 44 required. Generation then returns false and
  // reports the problem as an alert at the end of the list; it does not throw.
  sit.chNFe = kChave.left(43);
  EXPECT_FALSE(sit.GerarXML());
  EXPECT_TRUE(sit.Gerador.ListaDeAlertas.last().contains(QStringLiteral("Tamanho menor que o mínimo permitido")));

  TConsReciNFe rec;
  rec.nRec = QStringLiteral("351000012345678");
  rec.Versao = QStringLiteral("3.10");
  EXPECT_TRUE(rec.GerarXML());
  valido(rec.Gerador.ArquivoFormatoXML, "PL_008i2/consReciNFe_v3.10.xsd");

  TConsCad cad;
  cad.UF = QStringLiteral("SP");
  cad.IE = QStringLiteral("123456789012");
  cad.CNPJ = QStringLiteral("11222333000181");
  cad.CPF = QStringLiteral("11144477735");
  cad.Versao = QStringLiteral("2.00");
  EXPECT_TRUE(cad.GerarXML());
  // IE, CNPJ and CPF are all set, yet infCons closes right after IE: only one identifier is
  // written and IE takes precedence. The other two must be cleared or outranked to test them, as
  // is done next for the CPF.
  EXPECT_TRUE(cad.Gerador.ArquivoFormatoXML.contains(QStringLiteral("<UF>SP</UF><IE>123456789012</IE></infCons>")));
  valido(cad.Gerador.ArquivoFormatoXML, "PL_008i2/consCad_v2.00.xsd");
  cad.IE.clear();
  cad.CNPJ.clear();
  // Nine digits are padded on the left to the eleven of a CPF, giving 00111444777. Only the text
  // is checked, not the return value.
  cad.CPF = QStringLiteral("111444777");
  cad.GerarXML();
  EXPECT_TRUE(cad.Gerador.ArquivoFormatoXML.contains(QStringLiteral("<CPF>00111444777</CPF>")));
}

TEST_F(Mensagens, VoidingRequestAndReply) {
  TinutNFe i;
  i.cUF = 35;
  i.ano = 2016;
  i.CNPJ = QStringLiteral("12.345.678/0001-95");
  i.modelo = 55;
  i.serie = 1;
  i.nNFIni = 10;
  i.nNFFin = 12;
  i.xJust = QStringLiteral("Numeração pulada por falha do sistema");
  i.Versao = QStringLiteral("3.10");
  EXPECT_TRUE(i.GerarXML()) << i.Gerador.ListaDeAlertas.join(u'\n').toStdString();
  // The ID is "ID" followed by 35, 16 (year), 12345678000195 (CNPJ without punctuation), 55, 001,
  // 000000010 and 000000012: the series is padded to three digits and both numbers to nine.
  EXPECT_EQ(i.ID(), QStringLiteral("ID35161234567800019555001000000010000000012"));
  // Generating changes the request itself: 2016 is reduced to the two-digit year 16 in the field,
  // so code that reads ano afterwards gets the short form.
  EXPECT_EQ(i.ano, 16);
  EXPECT_TRUE(
      i.Gerador.ArquivoFormatoXML.contains(QStringLiteral("<xJust>Numeracao pulada por falha do sistema</xJust>")));
  // mid(2) removes the letters "ID", so the helper receives only the digits as its URI.
  valido(assinado(i.Gerador.ArquivoFormatoXML, QStringLiteral("</inutNFe>"), i.ID().mid(2)),
         "PL_008i2/inutNFe_v3.10.xsd");

  // Two separate problems: the range runs from 10 to 9, and the CNPJ has 11 digits instead of 14.
  // Both alerts must come out of one call, so generation carries on after the first problem and
  // collects the rest.
  i.nNFFin = 9;
  i.CNPJ = QStringLiteral("11144477735");
  EXPECT_FALSE(i.GerarXML());
  const QString alertas = i.Gerador.ListaDeAlertas.join(u'\n');
  EXPECT_TRUE(alertas.contains(QStringLiteral("ID de inutilização inválido")));
  EXPECT_TRUE(alertas.contains(QStringLiteral("O numero final não pode ser menor que o inicial")));

  const QString ret = QStringLiteral(
      "<retInutNFe versao=\"3.10\"><infInut><tpAmb>2</tpAmb><verAplic>SP_1</verAplic><cStat>102</cStat>"
      "<xMotivo>Inutilizacao de numero homologado</xMotivo><cUF>35</cUF><ano>16</ano><CNPJ>12345678000195</CNPJ>"
      "<mod>55</mod><serie>1</serie><nNFIni>10</nNFIni><nNFFin>12</nNFFin><dhRecbto>2016-12-10T10:00:00-02:00</"
      "dhRecbto>"
      "<nProt>135160000000009</nProt></infInut></retInutNFe>");
  EXPECT_TRUE(i.LerXML(ret));
  EXPECT_EQ(i.RetInutNFe.cStat, 102);
  EXPECT_EQ(i.RetInutNFe.nProt, QStringLiteral("135160000000009"));
  EXPECT_EQ(i.RetInutNFe.nNFFin, 12);
  // The request still holds its justification, but the reply text has none. The reply part must
  // reflect only what was read and not inherit from the request it belongs to.
  EXPECT_TRUE(i.RetInutNFe.xJust.isEmpty());
  EXPECT_FALSE(i.LerXML(QStringLiteral("<outro/>")));
  EXPECT_EQ(i.RetInutNFe.cStat, 0);  // the temporary holder's empty values are copied
}

TEST_F(Mensagens, StatusReply) {
  TRetConsStatServ r;
  r.Leitor.setArquivo(
      QStringLiteral("<retConsStatServ versao=\"3.10\"><tpAmb>2</tpAmb><verAplic>SP_NFE</verAplic><cStat>107</cStat>"
                     "<xMotivo>Servico em Operacao</xMotivo><cUF>35</cUF><dhRecbto>2016-05-10T10:20:30-03:00</dhRecbto>"
                     "<tMed>1</tMed></retConsStatServ>"));
  ASSERT_TRUE(r.LerXML());
  EXPECT_EQ(r.cStat, 107);
  EXPECT_EQ(r.tpAmb, taHomologacao);
  // The expected time is 10:20:30 exactly as written in the text, with no shift for the -03:00
  // offset.
  EXPECT_EQ(r.dhRecbto.toDateTime(), QDateTime(QDate(2016, 5, 10), QTime(10, 20, 30)));
  r.Leitor.setArquivo(QStringLiteral("<retConsSitNFe/>"));
  EXPECT_FALSE(r.LerXML());
  // Unlike the voiding reply above, a text with another root leaves the earlier values standing,
  // so the return value has to be checked before cStat is used.
  EXPECT_EQ(r.cStat, 107);
}

TEST_F(Mensagens, BatchSubmissionAndReceiptReplies) {
  TretEnvNFe e;
  e.Leitor.setArquivo(QStringLiteral(
      "<retEnviNFe versao=\"3.10\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>103</cStat><xMotivo>Lote "
      "recebido</xMotivo>"
      "<cUF>35</cUF><dhRecbto>2016-12-10T10:00:00-03:00</dhRecbto><infRec><nRec>351000012345678</nRec><tMed>1</tMed></"
      "infRec></retEnviNFe>"));
  ASSERT_TRUE(e.LerXML());
  EXPECT_EQ(e.infRec.nRec, QStringLiteral("351000012345678"));
  EXPECT_EQ(e.infRec.tMed, 1);
  // In the text dhRecbto stands beside infRec, not inside it, but the holder still stores it in
  // infRec.
  EXPECT_FALSE(e.infRec.dhRecbto.isEmpty());

  // Chained arg() calls fill the lowest remaining number first, so the order here must be %1, %2,
  // %3 even though %3 comes earlier in the text. %2 is used twice: status 100 also yields the
  // protocol number 1351600000000100.
  auto prot = [](const char* chave, int cStat, const char* dh) {
    return QStringLiteral(
               "<protNFe versao=\"3.10\"><infProt><tpAmb>2</tpAmb><verAplic>SP</verAplic><chNFe>%1</chNFe>"
               "<dhRecbto>%3</dhRecbto><nProt>1351600000000%2</nProt><cStat>%2</cStat><xMotivo>M</xMotivo>"
               "</infProt></protNFe>")
        .arg(QString::fromLatin1(chave))
        .arg(cStat)
        .arg(QString::fromLatin1(dh));
  };
  const QString lote = QStringLiteral(
                           "<retConsReciNFe versao=\"3.10\"><tpAmb>2</tpAmb><nRec>351000012345678</nRec>"
                           "<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>") +
                       prot("1", 100, "2016-12-10T10:00:00-03:00") + prot("2", 110, "2016-12-10T10:00:01-03:00") +
                       prot("3", 539, "2016-12-10T10:00:02-03:00") + QStringLiteral("</retConsReciNFe>");
  TRetConsReciNFe r;
  r.Leitor.setArquivo(lote);
  ASSERT_TRUE(r.LerXML());
  // Protocols keep the order of the text and each keeps its own status; a rejected document is
  // stored like an authorised one instead of being skipped.
  ASSERT_EQ(r.ProtNFe.Count(), 3);
  EXPECT_EQ(r.ProtNFe[0].cStat, 100);
  EXPECT_EQ(r.ProtNFe[1].cStat, 110);
  EXPECT_EQ(r.ProtNFe[2].cStat, 539);
  // The raw text of each protocol is kept with its opening tag and attributes, not just its
  // content.
  EXPECT_TRUE(r.ProtNFe[2].XMLprotNFe.startsWith(QStringLiteral("<protNFe versao=\"3.10\">")));
  EXPECT_EQ(r.cMsg, 0);
  // A second reading starts clean instead of appending.
  ASSERT_TRUE(r.LerXML());
  EXPECT_EQ(r.ProtNFe.Count(), 3);
  // Still in processing: no protocols even though the text holds some.
  TRetConsReciNFe p;
  // The replacement works on a copy because lote is const and is used again below. Only the batch
  // status matches, since the protocols carry 100, 110 and 539; the outcome therefore depends on
  // the batch status alone.
  p.Leitor.setArquivo(
      QString(lote).replace(QStringLiteral("<cStat>104</cStat>"), QStringLiteral("<cStat>105</cStat>")));
  ASSERT_TRUE(p.LerXML());
  EXPECT_EQ(p.ProtNFe.Count(), 0);
  // A malformed date in the second protocol: false and nothing half-read is left.
  TRetConsReciNFe m;
  // The first protocol is well formed and the batch status was readable, yet both must be gone
  // afterwards: a failure part-way through resets everything read so far and is reported as false,
  // not as an exception.
  m.Leitor.setArquivo(
      QString(lote).replace(QStringLiteral("2016-12-10T10:00:01"), QStringLiteral("2016-12-XXT10:00:01")));
  EXPECT_FALSE(m.LerXML());
  EXPECT_EQ(m.ProtNFe.Count(), 0);
  EXPECT_EQ(m.cStat, 0);
  m.Leitor.setArquivo(QStringLiteral("<retConsSitNFe/>"));
  EXPECT_FALSE(m.LerXML());
}

// The five values go into one arg() call, which substitutes in a single pass, so a "%1" inside det
// would not be replaced again. The sequence is fixed at 01 to agree with nSeqEvento, and nProt
// serves as both the reply's Id and its protocol number.
QString procEvento(const char* tipo, const char* det, const char* nProt) {
  return QStringLiteral(
             "<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID%1%2%3\"><cOrgao>35</cOrgao>"
             "<tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>%2</chNFe><dhEvento>2016-12-10T11:00:00-03:00</"
             "dhEvento>"
             "<tpEvento>%1</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">%4"
             "</detEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento Id=\"ID%5\"><tpAmb>2</tpAmb>"
             "<verAplic>SP</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo>"
             "<chNFe>%2</chNFe><tpEvento>%1</tpEvento><nSeqEvento>1</nSeqEvento><CPFDest>11144477735</CPFDest>"
             "<dhRegEvento>2016-12-10T11:00:05-03:00</dhRegEvento><nProt>%5</nProt></infEvento></retEvento></"
             "procEventoNFe>")
      .arg(QString::fromLatin1(tipo), kChave, QStringLiteral("01"), QString::fromUtf8(det), QString::fromLatin1(nProt));
}

TEST_F(Mensagens, SituationReplyWithProtocolCancellationAndEvents) {
  // Kept apart from the rest of the reply so that XMLprotNFe can later be compared with it
  // character for character.
  const QString protocolo =
      QStringLiteral(
          "<protNFe versao=\"3.10\"><infProt><tpAmb>2</tpAmb><verAplic>SP</verAplic><chNFe>%1</chNFe>"
          "<dhRecbto>2016-12-10T09:16:05-03:00</dhRecbto><nProt>135160000123456</nProt><digVal>abc=</digVal>"
          "<cStat>100</cStat><xMotivo>Autorizado</xMotivo></infProt></protNFe>")
          .arg(kChave);
  const QString texto =
      QStringLiteral(
          "<retConsSitNFe versao=\"3.10\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>101</cStat>"
          "<xMotivo>Cancelamento homologado</xMotivo><cUF>35</cUF><chNFe>%1</chNFe>")
          .arg(kChave) +
      protocolo +
      QStringLiteral(
          "<retCancNFe><infCanc><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>101</cStat><xMotivo>C</xMotivo>"
          "<cUF>35</cUF><chNFe>%1</chNFe><dhRecbto>2016-12-11T08:00:00-03:00</dhRecbto><nProt>135160000999999</nProt>"
          "</infCanc></retCancNFe>")
          .arg(kChave) +
      procEvento("110110", "<descEvento>Carta de Correcao</descEvento><xCorrecao>Correcao do endereco</xCorrecao>",
                 "135160000000777") +
      procEvento("110111",
                 "<descEvento>Cancelamento</descEvento><nProt>135160000123456</nProt><xJust>Erro de digitacao</xJust>",
                 "135160000000778") +
      QStringLiteral("</retConsSitNFe>");
  TRetConsSitNFe s;
  s.Leitor.setArquivo(texto);
  ASSERT_TRUE(s.LerXML());
  EXPECT_EQ(s.cStat, 101);
  EXPECT_EQ(s.protNFe.nProt, QStringLiteral("135160000123456"));
  EXPECT_EQ(s.protNFe.cStat, 100);
  EXPECT_EQ(s.XMLprotNFe, protocolo);
  EXPECT_EQ(s.retCancNFe.nProt, QStringLiteral("135160000999999"));
  ASSERT_EQ(s.procEventoNFe.Count(), 2);
  // A reference into s, valid only until s is read again, since a new reading replaces its events.
  const TRetEventoNFe& cce = s.procEventoNFe[0].RetEventoNFe;
  EXPECT_EQ(cce.InfEvento.tpEvento, teCCe);
  EXPECT_EQ(cce.InfEvento.detEvento.xCorrecao, QStringLiteral("Correcao do endereco"));
  // The event text contains no usage condition, so this value comes from the holder, which
  // supplies the fixed wording for a correction letter.
  EXPECT_EQ(cce.InfEvento.detEvento.xCondUso(), QString::fromLatin1(kCondicaoUsoCCe));
  // The text says 1.00 but the holder gives back "1": the version is normalised on reading, so it
  // must not be compared with the original spelling.
  EXPECT_EQ(cce.InfEvento.verEvento, QStringLiteral("1"));
  ASSERT_EQ(cce.retEvento.Count(), 1);
  // The reply identifies the recipient with CPFDest, and the value still lands in CNPJDest: one
  // field serves both document kinds, told apart by length.
  EXPECT_EQ(cce.retEvento[0].RetInfEvento.CNPJDest, QStringLiteral("11144477735"));
  // The event text has a single cStat, inside the infEvento of retEvento; the outer holder takes
  // its own status from there.
  EXPECT_EQ(cce.cStat, 135);
  EXPECT_EQ(s.procEventoNFe[1].RetEventoNFe.InfEvento.detEvento.xJust, QStringLiteral("Erro de digitacao"));
  // Authorised, then unknown situation: the second reading replaces the first.
  TRetConsSitNFe a;
  a.Leitor.setArquivo(QStringLiteral("<retConsSitNFe versao=\"3.10\"><cStat>100</cStat>") + protocolo +
                      QStringLiteral("</retConsSitNFe>"));
  ASSERT_TRUE(a.LerXML());
  EXPECT_EQ(a.retCancNFe.cStat, 0);
  EXPECT_EQ(a.procEventoNFe.Count(), 0);
  // The protocol is present again, but status 999 keeps it from being read. The number left by the
  // first reading must be cleared too, otherwise an authorised protocol would appear beside an
  // unknown situation.
  a.Leitor.setArquivo(QStringLiteral("<retConsSitNFe versao=\"3.10\"><cStat>999</cStat>") + protocolo +
                      QStringLiteral("</retConsSitNFe>"));
  ASSERT_TRUE(a.LerXML());
  EXPECT_TRUE(a.protNFe.nProt.isEmpty());
}

TEST_F(Mensagens, EventBatchRequestValidatesPerEventType) {
  TEventoNFe ev;
  ev.idLote = 1;
  ev.Versao = QStringLiteral("1.00");
  // The reference points at the event inside the batch, so what GerarXML fills in, such as Id, can
  // be read through it after the call.
  TInfEvento& cce = ev.Evento.Add().InfEvento;
  cce.chNFe = kChave;
  cce.CNPJ = QStringLiteral("11.222.333/0001-81");
  cce.tpAmb = taHomologacao;
  cce.dhEvento = dataHora(2016, 12, 10, 11, 0, 0);
  cce.tpEvento = teCCe;
  cce.nSeqEvento = 1;
  cce.detEvento.xCorrecao = QStringLiteral("Correção do endereço de entrega");
  cce.detEvento.SetxCondUso(QString());
  ASSERT_TRUE(ev.GerarXML()) << ev.Gerador.ListaDeAlertas.join(u'\n').toStdString();
  // "ID", the six-digit event code 110110, the 44-digit key and a two-digit sequence make 2 + 6 +
  // 44 + 2 = 54 characters. Id is filled during generation, so it cannot be used for signing
  // before that.
  EXPECT_EQ(cce.Id, QStringLiteral("ID110110") + kChave + QStringLiteral("01"));
  QString xml = assinado(ev.Gerador.ArquivoFormatoXML, QStringLiteral("</evento>"), cce.Id.mid(2));
  EXPECT_TRUE(xml.contains(QStringLiteral("<dhEvento>2016-12-10T11:00:00-03:00</dhEvento>")));
  // The same signed text must satisfy both the general batch schema and the one for this event
  // type.
  valido(xml, "events_v1.00/envEvento_v1.00.xsd");
  valido(xml, "events_v1.00/envCCe_v1.00.xsd");

  TEventoNFe canc;
  canc.idLote = 2;
  canc.Versao = QStringLiteral("1.00");
  TInfEvento& c = canc.Evento.Add().InfEvento;
  c.chNFe = kChave;
  c.CNPJ = QStringLiteral("11222333000181");
  c.dhEvento = dataHora(2016, 12, 10, 11, 0, 0);
  c.tpEvento = teCancelamento;
  c.nSeqEvento = 1;
  c.detEvento.nProt = QStringLiteral("135160000123456");
  c.detEvento.xJust = QStringLiteral("Erro na emissao do documento");
  ASSERT_TRUE(canc.GerarXML());
  xml = assinado(canc.Gerador.ArquivoFormatoXML, QStringLiteral("</evento>"), c.Id.mid(2));
  valido(xml, "events_v1.00/envEvento_v1.00.xsd");
  valido(xml, "events_v1.00/envEventoCancNFe_v1.00.xsd");
}

TEST_F(Mensagens, EventRulesAndFailures) {
  TEventoNFe ev;
  ev.Versao = QStringLiteral("1.00");
  TInfEvento& e = ev.Evento.Add().InfEvento;
  e.chNFe = kChave.left(43);
  e.CNPJ = QStringLiteral("11222333000181");
  e.tpEvento = teCCe;
  e.nSeqEvento = 1;
  e.detEvento.xCorrecao = QStringLiteral("curto");
  e.detEvento.SetxCondUso(QString());
  // One call has to report three independent problems: the ID, the 43-digit key and the
  // five-letter correction. A caller can show them all at once instead of one per attempt.
  EXPECT_FALSE(ev.GerarXML());
  const QString alertas = ev.Gerador.ListaDeAlertas.join(u'\n');
  EXPECT_TRUE(alertas.contains(QStringLiteral("ID de Evento inválido")));
  EXPECT_TRUE(alertas.contains(QStringLiteral("Chave de NFe inválida")));
  EXPECT_TRUE(alertas.contains(QStringLiteral("ID:HP20/xCorrecao() - Tamanho menor que o mínimo permitido [curto]")));
  // One less than the regular 54, since the short key goes into the ID as it stands and is not
  // padded.
  EXPECT_EQ(e.Id.size(), 53);

  TInfEvento sem;
  // With neither an authority code nor a key there is nothing to derive the authority from, so it
  // throws. A key alone gives its first two digits, 35, and an explicit cOrgao such as 91 takes
  // precedence over the key.
  EXPECT_THROW(sem.GetcOrgao(), EventoException);
  sem.chNFe = kChave;
  EXPECT_EQ(sem.GetcOrgao(), 35);
  sem.cOrgao = 91;
  EXPECT_EQ(sem.GetcOrgao(), 91);
  EXPECT_EQ(TInfEvento::DescricaoTipoEvento(teRegistroPassagemNFe), QStringLiteral("REGISTRO DE PASSAGEM NF-e"));
  sem.tpEvento = teRegistroPassagemNFe;
  // The same event type has two wordings: the static description in capitals and this one in mixed
  // case. They are not interchangeable.
  EXPECT_EQ(sem.GetDescEvento(), QStringLiteral("Registro de Passagem NF-e"));
  // Pins the length of the fixed wording, so a character added or dropped by accident fails here.
  EXPECT_EQ(QString::fromLatin1(kCondicaoUsoCCe).size(), 525);

  // An event without authority code throws and leaves no partial batch behind.
  TEventoNFe falha;
  falha.Versao = QStringLiteral("1.00");
  falha.Evento.Add().InfEvento.tpEvento = teCCe;
  EXPECT_THROW(falha.GerarXML(), EventoException);
  EXPECT_TRUE(falha.Gerador.ArquivoFormatoXML.isEmpty());

  // EPEC of an NFC-e without recipient: totals directly in detEvento.
  TEventoNFe epec;
  epec.Versao = QStringLiteral("1.00");
  TInfEvento& p = epec.Evento.Add().InfEvento;
  // Digits 21 and 22 are 65 here where the other key has 55; that model number is what makes this
  // an NFC-e.
  p.chNFe = QStringLiteral("35161211222333000181650010000001231000000017");
  p.tpEvento = teEPECNFe;
  p.nSeqEvento = 1;
  p.detEvento.vNF = C("10");
  epec.GerarXML();
  EXPECT_FALSE(epec.Gerador.ArquivoFormatoXML.contains(QStringLiteral("<dest>")));
  // vICMS was never set and is still written as 0.00, while vST, also unset, is left out. Amounts
  // get two decimals, so 10 becomes 10.00.
  EXPECT_TRUE(
      epec.Gerador.ArquivoFormatoXML.contains(QStringLiteral("<vNF>10.00</vNF><vICMS>0.00</vICMS></detEvento>")));
}

TEST_F(Mensagens, EpecAndExtensionRequestContent) {
  TEventoNFe ev;
  ev.Versao = QStringLiteral("1.00");
  TInfEvento& p = ev.Evento.Add().InfEvento;
  p.chNFe = kChave;
  p.tpEvento = teEPECNFe;
  p.nSeqEvento = 1;
  p.detEvento.cOrgaoAutor = 35;
  p.detEvento.verAplic = QStringLiteral("1.0");
  p.detEvento.IE = QStringLiteral("123456789012");
  p.detEvento.dest.UF = QStringLiteral("EX");
  p.detEvento.vNF = C("100");
  p.detEvento.vST = C("1.5");
  EXPECT_FALSE(ev.GerarXML());  // idEstrangeiro is required abroad, even when empty
  // Although generation returned false, the text is complete enough to inspect and is reused below
  // for reading back.
  const QString x = ev.Gerador.ArquivoFormatoXML;
  // For this model the totals sit inside dest after the recipient's data, whereas the NFC-e above
  // has them directly in detEvento.
  EXPECT_TRUE(x.contains(
      QStringLiteral("<dest><UF>EX</UF><idEstrangeiro/><vNF>100.00</vNF><vICMS>0.00</vICMS><vST>1.50</vST></dest>")));
  EXPECT_TRUE(ev.Gerador.ListaDeAlertas.join(u'\n').contains(
      QStringLiteral("ID:P30/idEstrangeiro() - Nenhum valor informado")));

  // Round trip: the event is cut out of the generated batch, freed of the batch's closing tag and
  // wrapped with a minimal reply in procEventoNFe, the form the reader takes. Fields written under
  // one name and read under another would show up here.
  TRetEventoNFe lido;
  lido.Leitor.setArquivo(
      QStringLiteral("<procEventoNFe>") +
      x.mid(x.indexOf(QStringLiteral("<evento "))).replace(QStringLiteral("</envEvento>"), QString()) +
      QStringLiteral("<retEvento><infEvento><cStat>136</cStat></infEvento></retEvento></procEventoNFe>"));
  ASSERT_TRUE(lido.LerXML());
  EXPECT_EQ(lido.InfEvento.detEvento.dest.UF, QStringLiteral("EX"));
  EXPECT_EQ(lido.InfEvento.detEvento.vST, C("1.5"));
  EXPECT_EQ(lido.InfEvento.detEvento.cOrgaoAutor, 35);

  TEventoNFe pr;
  pr.Versao = QStringLiteral("1.00");
  TInfEvento& e = pr.Evento.Add().InfEvento;
  e.chNFe = kChave;
  e.tpEvento = tePedProrrog1;
  // A two-digit sequence fills its place in the ID without a leading zero, so the ID ends in 10
  // where sequence 1 gives 01.
  e.nSeqEvento = 10;
  e.detEvento.nProt = QStringLiteral("135160000123456");
  for (int i = 1; i <= 2; ++i) {
    auto& it = e.detEvento.itemPedido.Add();
    it.numItem = i;
    it.qtdeItem = C("2.5");
  }
  pr.GerarXML();
  EXPECT_TRUE(pr.Gerador.ArquivoFormatoXML.contains(
      QStringLiteral("<itemPedido numItem=\"1\"><qtdeItem>2.50</qtdeItem></itemPedido><itemPedido numItem=\"2\">")));
  EXPECT_TRUE(e.Id.endsWith(QStringLiteral("10")));
}

TEST_F(Mensagens, EventReplyOfABatch) {
  const QString resp = QStringLiteral(
      "<retEnvEvento versao=\"1.00\"><idLote>7</idLote><tpAmb>2</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao>"
      "<cStat>128</cStat><xMotivo>Lote de evento processado</xMotivo>"
      "<retEvento "
      "versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><cStat>135</cStat><xMotivo>OK</xMotivo><tpEvento>110110</tpEvento>"
      "<nProt>1</nProt><chNFePend>A</chNFePend><chNFePend>B</chNFePend><chNFePend>C</chNFePend></infEvento></retEvento>"
      "<retEvento "
      "versao=\"1.00\"><infEvento><cStat>573</cStat><xMotivo>Duplicidade</xMotivo><tpEvento>999999</tpEvento>"
      "</infEvento></retEvento></retEnvEvento>");
  TRetEventoNFe r;
  r.Leitor.setArquivo(resp);
  ASSERT_TRUE(r.LerXML());
  EXPECT_EQ(r.idLote, 7);
  EXPECT_EQ(r.cStat, 128);
  ASSERT_EQ(r.retEvento.Count(), 2);
  // The pending keys are repeated elements without a wrapper, and each occurrence becomes an entry
  // of its own.
  EXPECT_EQ(r.retEvento[0].RetInfEvento.chNFePend.Count(), 3);
  EXPECT_EQ(r.retEvento[1].RetInfEvento.cStat, 573);
  // An unlisted code, here 999999, reads as teCCe, so that value alone does not show that the text
  // held 110110.
  EXPECT_EQ(r.retEvento[1].RetInfEvento.tpEvento, teCCe);
  // This reply carries results only, with no evento block, so the event data stays empty.
  EXPECT_TRUE(r.InfEvento.chNFe.isEmpty());
  ASSERT_TRUE(r.LerXML());
  EXPECT_EQ(r.retEvento.Count(), 2);  // read again: not appended
  r.Leitor.setArquivo(QStringLiteral("<nada/>"));
  EXPECT_FALSE(r.LerXML());
  EXPECT_EQ(r.cStat, 128);
}

TEST_F(Mensagens, RegistryReply) {
  TRetConsCad c;
  c.Leitor.setArquivo(QStringLiteral(
      "<retConsCad versao=\"2.00\"><infCons><verAplic>SP</verAplic><cStat>111</cStat><xMotivo>Consulta com uma "
      "ocorrencia</xMotivo>"
      "<UF>SP</UF><CNPJ>1222333000181</CNPJ><dhCons>2016-12-10T10:00:00-03:00</dhCons><cUF>35</cUF>"
      "<infCad><IE>123</IE><CNPJ>1222333000181</CNPJ><UF>SP</UF><cSit>1</cSit><xNome>A</xNome><ender><xLgr>RUA</xLgr>"
      "<CEP>01001000</CEP></ender></infCad><infCad><IE>456</IE><CPF>1144477735</CPF><UF>SP</UF><cSit>0</cSit>"
      "<dIniAtiv>2001-02-03</dIniAtiv></infCad></infCons></retConsCad>"));
  ASSERT_TRUE(c.LerXML());
  EXPECT_EQ(c.versao, QStringLiteral("2.00"));
  // Thirteen digits arrive and fourteen are stored: a lost leading zero is put back. The ten-digit
  // CPF below becomes 01144477735 in the same way.
  EXPECT_EQ(c.CNPJ, QStringLiteral("01222333000181"));
  ASSERT_EQ(c.InfCad.Count(), 2);
  EXPECT_EQ(c.InfCad[0].xLgr, QStringLiteral("RUA"));
  // The postal code is held as a number, so 01001000 becomes 1001000; printing it needs padding
  // back to eight digits.
  EXPECT_EQ(c.InfCad[0].CEP, 1001000);
  EXPECT_EQ(c.InfCad[1].CPF, QStringLiteral("01144477735"));
  // A missing document stays empty; padding applies only when there are digits, otherwise this
  // would be a row of zeros.
  EXPECT_TRUE(c.InfCad[1].CNPJ.isEmpty());
  EXPECT_EQ(c.InfCad[1].dIniAtiv.toDate(), QDate(2001, 2, 3));
  TRetConsCad vazio;
  vazio.Leitor.setArquivo(QStringLiteral("<retConsCad><infCons><cStat>259</cStat></infCons></retConsCad>"));
  ASSERT_TRUE(vazio.LerXML());
  // Without any infCad there is still one blank entry, so the count cannot tell whether a taxpayer
  // was found; cStat has to be used for that.
  EXPECT_EQ(vazio.InfCad.Count(), 1);
  vazio.Leitor.setArquivo(QStringLiteral("<retConsCad/>"));
  EXPECT_FALSE(vazio.LerXML());
}

TEST_F(Mensagens, AddressedDocumentsQueryAndReply) {
  TConsNFeDest q;
  q.CNPJ = QStringLiteral("11.222.333/0001-81");
  q.Versao = QStringLiteral("1.01");
  EXPECT_TRUE(q.GerarXML());
  // Punctuation is removed from the CNPJ, and the two filters and the last number, none of them
  // set, are written as 0.
  EXPECT_TRUE(q.Gerador.ArquivoFormatoXML.contains(
      QStringLiteral("<CNPJ>11222333000181</CNPJ><indNFe>0</indNFe><indEmi>0</indEmi><ultNSU>0</ultNSU>")));
  // Only the last digit differs from the number accepted above, so the length is right and the
  // check digit is what fails.
  q.CNPJ = QStringLiteral("11222333000182");
  EXPECT_FALSE(q.GerarXML());

  TRetConsNFeDest r;
  r.Leitor.setArquivo(QStringLiteral(
      "<retConsNFeDest versao=\"1.01\"><tpAmb>1</tpAmb><cStat>138</cStat><indCont>1</indCont><ultNSU>3</ultNSU>"
      "<ret><resNFe "
      "NSU=\"1\"><chNFe>K1</chNFe><CPF>11144477735</CPF><xNome>X</xNome><dEmi>2016-12-01</dEmi><vNF>10.50</vNF>"
      "<cSitNFe>1</cSitNFe><cSitConf>0</cSitConf></resNFe></ret><ret><resCanc "
      "NSU=\"2\"><chNFe>K2</chNFe><cSitNFe>3</cSitNFe></resCanc></ret>"
      "<ret><resCCe "
      "NSU=\"3\"><chNFe>K3</chNFe><tpEvento>110110</tpEvento><nSeqEvento>2</nSeqEvento><xCorrecao>Y</xCorrecao></"
      "resCCe></ret>"
      "</retConsNFeDest>"));
  ASSERT_TRUE(r.LerXML());
  EXPECT_EQ(r.indCont, icPossuiMaisDocumentos);
  ASSERT_EQ(r.ret.Count(), 3);
  EXPECT_EQ(r.ret[0].resNFe.CNPJCPF, QStringLiteral("11144477735"));
  EXPECT_DOUBLE_EQ(r.ret[0].resNFe.vNF, 10.5);
  EXPECT_EQ(r.ret[1].resCanc.cSitNFe, snCancelada);
  EXPECT_EQ(r.ret[2].resCCe.nSeqEvento, 2);
  // An entry has room for all three document kinds, but only the one found in its ret block is
  // filled. An empty key marks the kinds that were absent.
  EXPECT_TRUE(r.ret[2].resNFe.chNFe.isEmpty());
}

TEST_F(Mensagens, DownloadRequestAndReplyForms) {
  TDownloadNFe d;
  d.CNPJ = QStringLiteral("11222333000181");
  d.Versao = QStringLiteral("1.00");
  EXPECT_FALSE(d.GerarXML());
  EXPECT_TRUE(d.Gerador.ListaDeAlertas.last().contains(QStringLiteral("Mínimo 1")));
  for (int i = 0; i < 11; ++i) d.Chaves.Add().chNFe = kChave;
  // Removes the "Mínimo 1" alert of the first call, so last() below can only come from this one.
  d.Gerador.ListaDeAlertas.clear();
  EXPECT_FALSE(d.GerarXML());
  // Exceeding the limit of ten raises an alert but cuts nothing: all eleven keys are still in the
  // text.
  EXPECT_EQ(d.Gerador.ArquivoFormatoXML.count(QStringLiteral("<chNFe>")), 11);
  EXPECT_TRUE(d.Gerador.ListaDeAlertas.last().contains(QStringLiteral("Máximo 10")));

  const QString nfe = QStringLiteral(
      "<nfeProc versao=\"3.10\"><NFe><infNFe "
      "versao=\"3.10\"><ide><dhEmi>2016-12-10T09:15:00-03:00</dhEmi></ide></infNFe></NFe></nfeProc>");
  const QString nfeSo = QStringLiteral(
      "<NFe xmlns=\"x\"><infNFe versao=\"3.10\" "
      "Id=\"NFe1\"><ide><dhEmi>2016-12-10T09:15:00-03:00</dhEmi></ide></infNFe></NFe>");
  const QString prot = QStringLiteral("<protNFe versao=\"3.10\"><infProt><nProt>1</nProt></infProt></protNFe>");
  // Four forms of answer: A is one compressed document, B the same document inline, C a note and
  // its protocol compressed separately, and D a refusal with no document.
  const QString texto =
      QStringLiteral("<retDownloadNFe versao=\"1.00\"><cStat>139</cStat>") +
      QStringLiteral("<retNFe><chNFe>A</chNFe><cStat>140</cStat><procNFeZip>") + CompactarGzipBase64(nfe.toUtf8()) +
      QStringLiteral("</procNFeZip></retNFe><retNFe><chNFe>B</chNFe><cStat>140</cStat><procNFe>") + nfe +
      QStringLiteral("</procNFe></retNFe><retNFe><chNFe>C</chNFe><cStat>140</cStat><procNFeGrupoZip><NFeZip>") +
      CompactarGzipBase64(nfeSo.toUtf8()) + QStringLiteral("</NFeZip><protNFeZip>") +
      CompactarGzipBase64(prot.toUtf8()) +
      QStringLiteral(
          "</protNFeZip></procNFeGrupoZip></retNFe><retNFe><chNFe>D</chNFe><cStat>632</cStat></retNFe></"
          "retDownloadNFe>");
  TRetDownloadNFe r;
  r.Leitor.setArquivo(texto);
  ASSERT_TRUE(r.LerXML());
  ASSERT_EQ(r.retNFe.Count(), 4);
  // The compressed form fills both fields with the inflated text, whereas the inline form fills
  // only procNFe. A non-empty NFeZip therefore also tells how the document arrived.
  EXPECT_EQ(r.retNFe[0].NFeZip, nfe);
  EXPECT_EQ(r.retNFe[0].procNFe, nfe);
  EXPECT_EQ(r.retNFe[0].dhEmi.toDateTime(), QDateTime(QDate(2016, 12, 10), QTime(9, 15)));
  EXPECT_EQ(r.retNFe[1].procNFe, nfe);
  EXPECT_TRUE(r.retNFe[1].NFeZip.isEmpty());
  // The note and protocol arrive as two pieces, so the reader joins them in that order inside an
  // nfeProc element it builds itself.
  EXPECT_TRUE(r.retNFe[2].procNFe.startsWith(
      QStringLiteral("<nfeProc versao=\"3.10\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">") + nfeSo));
  EXPECT_TRUE(r.retNFe[2].procNFe.endsWith(prot + QStringLiteral("</nfeProc>")));
  EXPECT_TRUE(r.retNFe[3].procNFe.isEmpty());
  // A piece cut short: false, and the holder keeps its earlier reading.
  TRetDownloadNFe ruim = r;
  const QString zip = CompactarGzipBase64(nfe.toUtf8());
  // Eight base64 characters hold four to six bytes, which lies within the eight-byte gzip trailer.
  // The document's own data is thus all there, and the piece must still be refused for its
  // incomplete ending.
  ruim.Leitor.setArquivo(QStringLiteral("<retDownloadNFe><retNFe><chNFe>A</chNFe><procNFeZip>") +
                         zip.left(zip.size() - 8) + QStringLiteral("</procNFeZip></retNFe></retDownloadNFe>"));
  EXPECT_FALSE(ruim.LerXML());
  EXPECT_EQ(ruim.retNFe.Count(), 4);
}

TEST_F(Mensagens, SecurityCodeAdministration) {
  TAdmCSCNFCe a;
  a.Versao = QStringLiteral("1.00");
  a.raizCNPJ = QStringLiteral("11222333");
  a.idCsc = 1;
  a.codigoCsc = QStringLiteral("0123456789ABCDEF");
  a.indOP = ioNovoCSC;
  EXPECT_TRUE(a.GerarXML());
  // The code and its identifier are set, but a request for a new one does not send them; only the
  // operation decides whether dadosCsc is written. Revoking, tested next, includes them with the
  // identifier padded from 1 to 000001.
  EXPECT_FALSE(a.Gerador.ArquivoFormatoXML.contains(QStringLiteral("dadosCsc")));
  a.indOP = ioRevogaCSC;
  EXPECT_TRUE(a.GerarXML());
  EXPECT_TRUE(a.Gerador.ArquivoFormatoXML.contains(
      QStringLiteral("<indOp>3</indOp><raizCNPJ>11222333</raizCNPJ><dadosCsc><idCsc>000001</"
                     "idCsc><codigoCsc>0123456789ABCDEF</codigoCsc></dadosCsc>")));
  TRetAdmCSCNFCe r;
  r.Leitor.setArquivo(
      QStringLiteral("<retAdmCscNFCe versao=\"1.00\"><tpAmb>2</tpAmb><indOp>3</indOp><cStat>150</cStat>"
                     "<dadosCsc><idCsc>1</idCsc><codigoCsc>AAA</codigoCsc></dadosCsc>"
                     "<dadosCsc><idCsc>2</idCsc><codigoCsc>BBB</codigoCsc></dadosCsc></retAdmCscNFCe>"));
  ASSERT_TRUE(r.LerXML());
  EXPECT_EQ(r.indOP, ioRevogaCSC);
  ASSERT_EQ(r.dadosCsc.Count(), 2);
  EXPECT_EQ(r.dadosCsc[1].codigoCsc, QStringLiteral("BBB"));
  r.Leitor.setArquivo(QStringLiteral("<retAdmCscNFCe><indOp>9</indOp><cStat>151</cStat></retAdmCscNFCe>"));
  ASSERT_TRUE(r.LerXML());
  // Operation 9 is not a listed one and falls back to ioConsultaCSC. With no dadosCsc in the text,
  // the two earlier entries give way to a single blank one.
  EXPECT_EQ(r.indOP, ioConsultaCSC);
  EXPECT_EQ(r.dadosCsc.Count(), 1);
  EXPECT_EQ(r.dadosCsc[0].idCsc, 0);
}

TEST_F(Mensagens, DistributionRequestAndReply) {
  TDistDFeInt d;
  d.Versao = QStringLiteral("1.01");
  d.tpAmb = taHomologacao;
  d.cUFAutor = 35;
  d.CNPJCPF = QStringLiteral("11222333000181");
  d.ultNSU = QStringLiteral("1234");
  EXPECT_TRUE(d.GerarXML());
  QString xml = d.Gerador.ArquivoFormatoXML;
  EXPECT_TRUE(xml.contains(QStringLiteral("<distNSU><ultNSU>000000000001234</ultNSU></distNSU>")));
  // The generated text includes the service envelope, which the schema does not cover, so only the
  // content of nfeDadosMsg is validated.
  valido(ExtrairEntre(xml, QStringLiteral("<nfeDadosMsg>"), QStringLiteral("</nfeDadosMsg>")),
         "PL_008i2/distDFeInt_v1.01.xsd");
  // ultNSU still holds 1234, yet consNSU replaces distNSU: a specific NSU takes precedence. The
  // ten-digit document is padded to eleven and written as a CPF, where the fourteen digits before
  // gave a CNPJ.
  d.NSU = QStringLiteral("5");
  d.CNPJCPF = QStringLiteral("1144477735");
  d.GerarXML();
  xml = d.Gerador.ArquivoFormatoXML;
  EXPECT_TRUE(xml.contains(QStringLiteral("<CPF>01144477735</CPF><consNSU><NSU>000000000000005</NSU></consNSU>")));
  valido(ExtrairEntre(xml, QStringLiteral("<nfeDadosMsg>"), QStringLiteral("</nfeDadosMsg>")),
         "PL_008i2/distDFeInt_v1.01.xsd");
  // NSU must be emptied for ultNSU to count again. Text that is not a number then becomes fifteen
  // zeros.
  d.NSU.clear();
  d.ultNSU = QStringLiteral("abc");
  d.GerarXML();
  EXPECT_TRUE(d.Gerador.ArquivoFormatoXML.contains(QStringLiteral("<ultNSU>000000000000000</ultNSU>")));

  const QString res =
      QStringLiteral(
          "<resNFe versao=\"1.00\"><chNFe>%1</chNFe><CNPJ>11222333000181</CNPJ><xNome>L</xNome>"
          "<dhEmi>2016-12-10T09:15:00-03:00</dhEmi><tpNF>1</tpNF><vNF>15.75</vNF><cSitNFe>1</cSitNFe></resNFe>")
          .arg(kChave);
  const QString proc =
      QStringLiteral(
          "<nfeProc versao=\"3.10\"><NFe><infNFe versao=\"3.10\" Id=\"NFe%1\"><ide><dEmi>2016-12-01</dEmi>"
          "<tpNF>1</tpNF></ide><emit><CNPJ>11222333000181</CNPJ></emit><total><vNF>9.90</vNF></total></infNFe></NFe>"
          "<protNFe><infProt><nProt>9</nProt><cStat>101</cStat></infProt></protNFe></nfeProc>")
          .arg(kChave);
  const QString ev =
      procEvento("110110", "<descEvento>Carta de Correcao</descEvento><xCorrecao>X</xCorrecao>", "135160000000777");
  auto doc = [](int nsu, const char* schema, const QString& t) {
    return QStringLiteral("<docZip NSU=\"%1\" schema=\"%2\">").arg(nsu).arg(QString::fromLatin1(schema)) +
           CompactarGzipBase64(t.toUtf8()) + QStringLiteral("</docZip>");
  };
  const QString texto =
      QStringLiteral(
          "<retDistDFeInt versao=\"1.01\"><tpAmb>2</tpAmb><cStat>138</cStat><ultNSU>000000000000003</ultNSU>"
          "<maxNSU>000000000000009</maxNSU><loteDistDFeInt>") +
      doc(1, "resNFe_v1.00.xsd", res) + doc(2, "procEventoNFe_v1.00.xsd", ev) + doc(3, "procNFe_v3.10.xsd", proc) +
      doc(4, "outro_v9.xsd", QStringLiteral("<x/>")) + QStringLiteral("</loteDistDFeInt></retDistDFeInt>");
  TRetDistDFeInt r;
  r.Leitor.setArquivo(texto);
  ASSERT_TRUE(r.LerXML());
  EXPECT_EQ(r.maxNSU, QStringLiteral("000000000000009"));
  ASSERT_EQ(r.docZip.Count(), 4);
  EXPECT_EQ(r.docZip[0].schema, schresNFe);
  EXPECT_EQ(r.docZip[0].resNFe.chNFe, kChave);
  // The document was compressed without an XML declaration; the reader puts one in front of the
  // stored text.
  EXPECT_TRUE(r.docZip[0].XML.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><resNFe")));
  EXPECT_EQ(r.docZip[1].schema, schprocEventoNFe);
  EXPECT_EQ(r.docZip[1].procEvento.tpEvento, teCCe);
  EXPECT_EQ(r.docZip[1].procEvento.detEvento.xCorrecao, QStringLiteral("X"));
  EXPECT_EQ(r.docZip[1].procEvento.RetInfEvento.nProt, QStringLiteral("135160000000777"));
  // A full note is also summarised in resNFe: the key comes from the Id without its "NFe" prefix,
  // the date from dEmi as there is no dhEmi, and the situation from protocol status 101, since the
  // note has no cSitNFe.
  EXPECT_EQ(r.docZip[2].resNFe.chNFe, kChave);
  EXPECT_EQ(r.docZip[2].resNFe.cSitNFe, snCancelada);
  EXPECT_EQ(r.docZip[2].resNFe.dhEmi.toDate(), QDate(2016, 12, 1));
  // A schema name that is not recognised does not fail the reply. XML stays empty, but InfZip
  // keeps the inflated text, so the document is not lost.
  EXPECT_EQ(r.docZip[3].schema, schSemNome);
  EXPECT_TRUE(r.docZip[3].XML.isEmpty());
  EXPECT_EQ(r.docZip[3].InfZip, QStringLiteral("<x/>"));

  // A damaged document raises, and the holder keeps its earlier reading.
  TRetDistDFeInt ruim = r;
  QString cortado = texto;
  // Depends on compression giving identical text for identical input; otherwise nothing would be
  // replaced and nothing would throw. Twenty base64 characters are 15 bytes, barely past the
  // ten-byte gzip header.
  cortado.replace(CompactarGzipBase64(res.toUtf8()), CompactarGzipBase64(res.toUtf8()).left(20));
  ruim.Leitor.setArquivo(cortado);
  // The distribution reader throws where the download reader returns false, so callers must handle
  // both ways of failing.
  EXPECT_THROW(ruim.LerXML(), EConvertError);
  EXPECT_EQ(ruim.docZip.Count(), 4);
  // Inflated size above the cap.
  TRetDistDFeInt grande;
  // The cap applies to the size after inflating: 4096 equal letters compress to far less than 1024
  // bytes, so checking the compressed length would let them through.
  grande.LimiteDescompactado = 1024;
  grande.Leitor.setArquivo(QStringLiteral("<retDistDFeInt><loteDistDFeInt>") +
                           doc(1, "resNFe_v1.00.xsd", QString(4096, u'a')) +
                           QStringLiteral("</loteDistDFeInt></retDistDFeInt>"));
  EXPECT_THROW(grande.LerXML(), EConvertError);
  EXPECT_EQ(grande.docZip.Count(), 0);
  // Documents each under their cap still share one budget for the whole reply.
  TRetDistDFeInt muitos;
  muitos.LimiteDescompactado = 1024;
  // Each document's 1000 bytes pass the 1024 cap. Three add up to exactly 3000, and the fourth
  // brings the total to 4000 and over the budget, after which none of them is kept.
  muitos.LimiteResposta = 3000;
  QString lote;
  for (int i = 1; i <= 4; ++i) lote += doc(i, "resNFe_v1.00.xsd", QString(1000, u'a'));
  muitos.Leitor.setArquivo(QStringLiteral("<retDistDFeInt><loteDistDFeInt>") + lote +
                           QStringLiteral("</loteDistDFeInt></retDistDFeInt>"));
  EXPECT_THROW(muitos.LerXML(), EConvertError);
  EXPECT_EQ(muitos.docZip.Count(), 0);
  // The total now equals the budget, so the limit is inclusive. The same holder can be read again
  // after the failure without setting the text anew.
  muitos.LimiteResposta = 4000;
  EXPECT_TRUE(muitos.LerXML());
  EXPECT_EQ(muitos.docZip.Count(), 4);
}

}  // namespace
}  // namespace vd::nfe
