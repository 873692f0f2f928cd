// Write-then-read faults: what a document carries comes back as it was (date-time offsets, the
// signature's texts), nothing outside a group is read into it, and what the writer must change it
// says in an alert.
#include <gtest/gtest.h>

#include <QTimeZone>

#include "nfe/document/tests/fixtures.h"
#include "nfe/document/xml/auxiliar.h"
#include "nfe/document/xml/nfer.h"
#include "nfe/document/xml/nfew.h"

namespace vd::nfe {
namespace {

// Helpers to write a model, read a text and fetch an authorised document. The configured time zone
// outlives a test, so it is put back after each one, even when an assertion ended it early.
class IdaVolta : public ::testing::Test {
 protected:
  void SetUp() override { teste::fixarRelogio(); }
  void TearDown() override { setFusoHorario(QTimeZone(-3 * 3600)); }
  // The alert list, when given, is replaced and not extended, so a second call shows the alerts of
  // the second write alone.
  static QString escrever(TNFe& n, QStringList* alertas = nullptr) {
    TNFeW w(n);
    w.GerarXML();
    if (alertas) *alertas = w.Gerador.ListaDeAlertas;
    return w.Gerador.ArquivoFormatoXML;
  }
  static TNFe ler(const QString& xml) {
    TNFe n;
    TNFeR r(n);
    r.Leitor.setArquivo(xml);
    r.LerXML();
    return n;
  }
  // Returns the first corpus document of model 55 that has a protocol number. It is built anew on
  // each call, so a test may change it freely.
  static TNFe autorizada() {
    for (const auto& f : teste::corpus()) {
      TNFe n = f.montar();
      if (!n.procNFe.nProt.isEmpty() && n.Ide.modelo == 55) return n;
    }
    // ADD_FAILURE is used because an ASSERT macro cannot return from a function that yields a
    // value.
    ADD_FAILURE() << "no authorised NF-e in the corpus";
    return {};
  }
};

TEST_F(IdaVolta, ADocumentRewrittenInAnotherZoneKeepsItsOffsets) {
  TNFe n = autorizada();
  // Issued in Manaus, authorised by a server in summer time.
  const QString manaus = escrever(n)
                             .replace(QStringLiteral("T09:15:00-03:00"), QStringLiteral("T09:15:00-04:00"))
                             .replace(QStringLiteral("T09:30:00-03:00"), QStringLiteral("T09:30:00-04:00"));
  // Proves that the replacement found its text; otherwise the loop would be checking a document
  // still at -03:00.
  ASSERT_TRUE(manaus.contains(QStringLiteral("<dhEmi>2016-12-10T09:15:00-04:00</dhEmi>")));
  // The configured zone must not affect a document that was read: 09:15 at -04:00 is written the
  // same under all three zones.
  for (const QTimeZone& zona : {QTimeZone(-4 * 3600), QTimeZone::utc(), QTimeZone(-3 * 3600)}) {
    SCOPED_TRACE(zona.id().toStdString());
    setFusoHorario(zona);
    TNFe lida = ler(manaus);
    const QString de_novo = escrever(lida);
    EXPECT_TRUE(de_novo.contains(QStringLiteral("<dhEmi>2016-12-10T09:15:00-04:00</dhEmi>")));
    EXPECT_TRUE(de_novo.contains(QStringLiteral("<dhSaiEnt>2016-12-10T09:30:00-04:00</dhSaiEnt>")));
    // The protocol's time has its own offset, -02:00, different from the issue date's -04:00, so
    // one offset for the whole document would not be enough.
    EXPECT_TRUE(de_novo.contains(QStringLiteral("<dhRecbto>2016-12-10T09:16:05-02:00</dhRecbto>")));
  }
  // A document made here takes the configured zone.
  setFusoHorario(QTimeZone(-5 * 3600));
  TNFe nova = teste::nfeBase(55);
  // Without a stored offset the writer uses the configured zone: the clock time stays 09:15 and
  // -05:00 is added.
  nova.Ide.dhEmiFuso.clear();
  EXPECT_TRUE(escrever(nova).contains(QStringLiteral("<dhEmi>2016-12-10T09:15:00-05:00</dhEmi>")));
}

TEST_F(IdaVolta, SignatureTextsStayTextAndNoGroupIsReadOutsideItsParent) {
  TNFe n = autorizada();
  // Both counts are taken before the signature is altered, so any extra payment or instalment read
  // later must have come from inside it.
  const int pagamentos = n.pag.Count();
  const int duplicatas = n.Cobr.Dup.Count();
  // Markup inside the signature's values is text: written escaped, read back the same.
  const QString fantasma = QStringLiteral("</SignatureValue><pag><tPag>01</tPag><vPag>1000000.00</vPag></pag>");
  n.signature.SignatureValue = fantasma;
  n.signature.X509Certificate += QStringLiteral("<cobr><dup><vDup>1000000.00</vDup></dup></cobr>");
  const QString xml = escrever(n);
  EXPECT_FALSE(xml.contains(QStringLiteral("<pag><tPag>01</tPag><vPag>1000000.00")));
  TNFe lida = ler(xml);
  EXPECT_EQ(lida.signature.SignatureValue, fantasma);
  EXPECT_EQ(lida.signature.X509Certificate, n.signature.X509Certificate);
  EXPECT_EQ(lida.pag.Count(), pagamentos);
  EXPECT_EQ(lida.Cobr.Dup.Count(), duplicatas);

  // Groups written by another program inside the signature or the protocol are not the document's.
  QString alheio = escrever(n = autorizada());
  // Unlike the escaped text above, these are real elements placed within the signature, so the
  // reader has to tell groups apart by their parent and not just by their name.
  alheio.replace(QStringLiteral("</KeyInfo>"),
                 QStringLiteral("</KeyInfo><Object><cobr><dup><nDup>9</nDup><vDup>1000000.00</vDup></dup></cobr>"
                                "<pag><tPag>01</tPag><vPag>1000000.00</vPag></pag></Object>"));
  lida = ler(alheio);
  EXPECT_EQ(lida.pag.Count(), pagamentos);
  EXPECT_EQ(lida.Cobr.Dup.Count(), duplicatas);
  // n was assigned a fresh document just before, so this compares with the unaltered signature.
  EXPECT_EQ(lida.signature.SignatureValue, n.signature.SignatureValue);
}

TEST_F(IdaVolta, WhatTheWriterChangesOrDropsRaisesAnAlert) {
  const struct {
    const char* nome;
    // Makes a single change to a document that raised no alert until then.
    std::function<void(TNFe&)> mudar;
    const char* alerta;
  } casos[] = {
      {"empty issuer CNPJ", [](TNFe& n) { n.Emit.CNPJCPF.clear(); }, "CNPJ"},
      {"all-zero issuer CNPJ", [](TNFe& n) { n.Emit.CNPJCPF = QStringLiteral("00000000000000"); }, "CNPJ"},
      {"payment on an NF-e", [](TNFe& n) { n.pag.Add().vPag = vd::Currency::fromUnits(10); }, "pag"},
      {"CSOSN under the normal regime", [](TNFe& n) { n.Det[0].Imposto.ICMS.CSOSN = csosn102; }, "CSOSN"},
      {"letters in the phone", [](TNFe& n) { n.Emit.EnderEmit.fone = QStringLiteral("11 3333-4444 ramal 2"); }, "fone"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n;
    for (const auto& f : teste::corpus()) {
      n = f.montar();
      // The CSOSN case needs an issuer under the normal regime and at least one item, since it
      // changes Det[0].
      if (n.Ide.modelo == 55 && n.Emit.CRT == crtRegimeNormal && n.Det.Count() > 0) break;
    }
    QStringList alertas;
    escrever(n, &alertas);
    // Nothing may be reported before the change; otherwise an alert already there could satisfy
    // the check below.
    ASSERT_TRUE(alertas.isEmpty()) << alertas.join(u'\n').toStdString();
    c.mudar(n);
    escrever(n, &alertas);
    // The fragment is looked for in all alerts joined together, so a change may raise more than
    // one.
    EXPECT_TRUE(alertas.join(u'\n').contains(QLatin1String(c.alerta))) << alertas.join(u'\n').toStdString();
  }
  // A masked number is no change.
  TNFe n = teste::nfeBase(55);
  // Parentheses, blank and dash are just a mask around the digits, so dropping them raises no
  // alert, while the letters of "ramal" do.
  n.Emit.EnderEmit.fone = QStringLiteral("(11) 3333-4444");
  QStringList alertas;
  escrever(n, &alertas);
  EXPECT_FALSE(alertas.join(u'\n').contains(QStringLiteral("fone")));
}

}  // namespace
}  // namespace vd::nfe
