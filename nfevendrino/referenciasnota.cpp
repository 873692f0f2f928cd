/*
 * Collects the documents an invoice refers to into one ReferenciasNota, which holds the list of
 * references and a text for the note. The orders billed by the invoice come first, if parameter
 * 4.18.502 is on, followed by the rows of NFISCALREF. Each order or row adds one reference at
 * most, of the first kind whose fields are filled, and only the orders contribute to the text.
 */
#include "nfevendrino/referenciasnota.h"

#include "nfe/document/sat/cfe.h"
#include "nfevendrino/comunsnfe.h"
#include "nfevendrino/registro.h"
#include "nfevendrino/textotxt.h"

namespace nfevendrino {

using namespace vd::nfe;

namespace {

// Only the exact value "Sim" switches a parameter on; any other value, an empty one included,
// counts as off.
bool parametroSim(vd::Connection& c, const char* codigo) {
  return ParametroNFe(c, QString::fromLatin1(codigo)) == u"Sim";
}

// The coupon, CF-e or NFC-e of each order the invoice bills.
void referenciasPedidos(vd::Connection& c, const vd::Params& nota, ReferenciasNota& r) {
  // Gives one row per billed order. The related documents are fetched by subselects limited to
  // FIRST 1, so an order with several of them is not repeated. The second one accepts a type of S
  // plus one digit: S1 matches, SA and S10 do not.
  const vd::ResultSet rs = c.select(
      QStringLiteral(
          "SELECT P.PEDV_COO, P.PEDV_SERIEEQUIPAMENTOSAT, P.PEDV_CCF, "
          "(SELECT FIRST 1 C.NF_NUMEROECF FROM NFISCAL C WHERE C.NF_EMPRESA = V.PEDVNF_EMPRESA AND C.NF_PEDIDO = "
          "V.PEDVNF_PEDIDO AND C.NF_TIPO = 'CP') AS NF_NUMEROECF, "
          "(SELECT FIRST 1 S.NF_CAMINHONFE FROM NFISCAL S WHERE S.NF_EMPRESA = V.PEDVNF_EMPRESA AND S.NF_PEDIDO = "
          "V.PEDVNF_PEDIDO AND S.NF_TIPO STARTING WITH 'S' AND CHAR_LENGTH(S.NF_TIPO) = 2 AND "
          "SUBSTRING(S.NF_TIPO FROM 2 FOR 1) BETWEEN '0' AND '9') AS NF_CAMINHONFE, "
          "(SELECT FIRST 1 N.NF_NUMNFE FROM NFISCAL N WHERE N.NF_EMPRESA = V.PEDVNF_EMPRESA AND N.NF_PEDIDO = "
          "V.PEDVNF_PEDIDO AND N.NF_TIPO = 'NC') AS NF_NUMNFE, "
          "(SELECT FIRST 1 N.NF_CHAVEACESSONFE FROM NFISCAL N WHERE N.NF_EMPRESA = V.PEDVNF_EMPRESA AND "
          "N.NF_PEDIDO = V.PEDVNF_PEDIDO AND N.NF_TIPO = 'NC') AS NF_CHAVEACESSONFE "
          "FROM PEDIVNF V JOIN PEDIVE P ON P.PEDV_EMPRESA = V.PEDVNF_EMPRESA AND P.PEDV_NUMERO = V.PEDVNF_PEDIDO "
          "WHERE V.PEDVNF_EMPRESA = :EMPRESA AND V.PEDVNF_NFISCAL = :NOTAFISCAL AND V.PEDVNF_TIPO = :TIPO "
          "ORDER BY V.PEDVNF_PEDIDO"),
      nota);
  for (int i = 0; i < rs.rows.size(); ++i) {
    const Linha p(rs, i);
    const QString ecf = p.s("NF_NUMEROECF").trimmed();
    const QString serie = p.s("PEDV_SERIEEQUIPAMENTOSAT").trimmed();
    const QString ccf = p.s("PEDV_CCF").trimmed();
    const QString cfe = p.s("NF_CAMINHONFE").trimmed();
    // The order of the tests is the priority: a coupon number wins over a CF-e, and a CF-e over an
    // NFC-e. The CF-e needs serial, CCF and file path together; if one is missing, the NFC-e is
    // tried.
    if (!ecf.isEmpty()) {
      TRefECF& e = r.referencias.Add().RefECF;
      e.modelo = ECFModRef2D;
      e.nECF = p.s("NF_NUMEROECF");
      e.nCOO = p.s("PEDV_COO");
    } else if (!serie.isEmpty() && !ccf.isEmpty() && !cfe.isEmpty()) {
      dfeCFe::TCFe documento;
      // The query brings only the path of the CF-e, so its key is taken from the document's ID,
      // reduced to digits.
      dfeCFe::CarregarArquivo(documento, cfe);
      r.referencias.Add().refNFe = SomenteNumeros(documento.ID);
      // The heading is written once, before the first entry. Each entry then ends in a comma and a
      // space, the last one too: serial 123 and CCF 45 add "123/45, ".
      if (r.nota.isEmpty())
        r.nota = QStringLiteral("Emitida nos termos da Portaria CAT 106/2015. Série Equipamento / CF-e-SAT N. - \r\n");
      r.nota += serie + u'/' + ccf + QStringLiteral(", ");
    } else if (!p.s("NF_NUMNFE").trimmed().isEmpty() && !p.s("NF_CHAVEACESSONFE").trimmed().isEmpty()) {
      r.referencias.Add().refNFe = p.s("NF_CHAVEACESSONFE").trimmed();
      if (r.nota.isEmpty()) r.nota = QStringLiteral("Emitida nos termos da Portaria CAT 106/2015. NFC-e N. - \r\n");
      r.nota += p.s("NF_NUMNFE").trimmed() + QStringLiteral(", ");
    }
  }
}

}  // namespace

ReferenciasNota CarregaReferencias(vd::Connection& c, const QString& empresa, const QString& numero,
                                   const QString& tipo) {
  ReferenciasNota r;
  const vd::Params nota{{"EMPRESA", empresa}, {"NOTAFISCAL", numero}, {"TIPO", tipo}};
  if (parametroSim(c, "4.18.502")) referenciasPedidos(c, nota, r);
  const vd::ResultSet rs = c.select(
      QStringLiteral("SELECT * FROM NFISCALREF WHERE NFR_EMPRESA = :EMPRESA AND NFR_NUMERO = :NUMERO AND NFR_TIPO = "
                     ":TIPO ORDER BY NFR_ID"),
      {{"EMPRESA", empresa}, {"NUMERO", numero}, {"TIPO", tipo}});
  for (int i = 0; i < rs.rows.size(); ++i) {
    const Linha f(rs, i);
    const QString modelo = f.s("NFR_NFMOD").trimmed();
    // Looks up the IBGE code of the row's state. If the state is not found, the value passed in is
    // returned, so the field keeps what it had.
    auto codigoUF = [&](int atual) {
      const auto e = umaLinha(c, QStringLiteral("SELECT EST_CODUFIBGE FROM ESTADOS WHERE EST_SIGLA = :S"),
                              {{"S", f.s("NFR_NFCUF")}});
      return e ? e->s("EST_CODUFIBGE").toInt() : atual;
    };
    // A filled NFe key decides alone, whatever the model says. The CT-e key is considered only
    // when the model is neither 01 nor 04, and a row with none of these adds nothing.
    if (!f.s("NFR_REFNFE").trimmed().isEmpty()) {
      r.referencias.Add().refNFe = f.s("NFR_REFNFE");
    } else if (modelo == u"01") {
      TRefNF& n = r.referencias.Add().RefNF;
      n.cUF = codigoUF(n.cUF);
      n.AAMM = f.s("NFR_NFAAMM");
      n.CNPJ = f.s("NFR_NFCNPJ");
      n.modelo = modelo.toInt();
      // Series and number become integers, so 001 turns into 1, and text that is no number into 0.
      n.serie = f.s("NFR_NFSERIE").trimmed().toInt();
      n.nNF = f.s("NFR_NFNUMERO").trimmed().toInt();
    } else if (modelo == u"04") {
      // Unlike RefNF, this kind also takes the IE and keeps the model as text.
      TRefNFP& n = r.referencias.Add().RefNFP;
      n.cUF = codigoUF(n.cUF);
      n.AAMM = f.s("NFR_NFAAMM");
      n.CNPJCPF = f.s("NFR_NFCNPJ");
      n.IE = f.s("NFR_NFIE");
      n.modelo = f.s("NFR_NFMOD");
      n.serie = f.s("NFR_NFSERIE").trimmed().toInt();
      n.nNF = f.s("NFR_NFNUMERO").trimmed().toInt();
    } else if (!f.s("NFR_NFREFCTE").trimmed().isEmpty()) {
      r.referencias.Add().refCTe = f.s("NFR_NFREFCTE");
    }
  }
  return r;
}

}  // namespace nfevendrino
