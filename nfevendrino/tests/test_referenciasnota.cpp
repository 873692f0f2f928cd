// The documents a stored invoice refers to, from its registered references and from the orders it bills.
#include <gtest/gtest.h>

#include <QFile>

#include "nfevendrino/referenciasnota.h"
#include "nfevendrino/tests/banconfe.h"
#include "shared/tests/sharedtest.h"
#include "tests/support/fixtures.h"

using namespace nfevendrino;
using namespace vd::nfe;

namespace {

using sharedtest::u;

// Each test stores rows through the helpers and then calls carrega(), which reads them back by the
// same company, number and type that referencia() writes.
class Referencias : public nfetest::BancoNFe {
 protected:
  void SetUp() override {
    BancoNFe::SetUp();
    param("4.18.502", "Não");
    // The expected cUF of 31 depends on this row, as the references store only the letters MG.
    // MATCHING lets the statement work whether or not the state is already there.
    exec("UPDATE OR INSERT INTO ESTADOS (EST_SIGLA, EST_CODUFIBGE) VALUES ('MG', '31') MATCHING (EST_SIGLA)");
  }
  void exec(const QString& sql, const vd::Params& p = {}) { c->execSQL(sql, p); }
  void exec(const char* sql, const vd::Params& p = {}) { c->execSQL(u(sql), p); }
  // The column and value lists are pasted into the SQL as text, so they must agree in number and
  // order, and the caller quotes the texts. Only the id is bound.
  void referencia(int id, const char* colunas, const char* valores) {
    exec(u("INSERT INTO NFISCALREF (NFR_EMPRESA, NFR_NUMERO, NFR_TIPO, NFR_ID, ") + u(colunas) +
             u(") VALUES ('01', '000088', 'NF', :ID, ") + u(valores) + u(")"),
         {{"ID", id}});
  }
  ReferenciasNota carrega() { return CarregaReferencias(*c, u("01"), u("000088"), u("NF")); }
  vd::test::TempProgramFolder pasta;
};

TEST_F(Referencias, TheInvoicesRegisteredReferencesByKind) {
  referencia(1, "NFR_REFNFE", "'35160311222333000181550010000000121000000129'");
  referencia(2, "NFR_NFMOD, NFR_NFCUF, NFR_NFAAMM, NFR_NFCNPJ, NFR_NFSERIE, NFR_NFNUMERO",
             "'01', 'MG', '1602', '11222333000181', '2', '4567'");
  referencia(3, "NFR_NFMOD, NFR_NFCUF, NFR_NFAAMM, NFR_NFCNPJ, NFR_NFIE, NFR_NFSERIE, NFR_NFNUMERO",
             "'04', 'MG', '1601', '12345678909', '0012345678', '1', '89'");
  // For model 57 the key alone makes the reference; no state, month or number is given.
  referencia(4, "NFR_NFMOD, NFR_NFREFCTE", "'57', '35160311222333000181570010000000341000000345'");
  // A model of its own with nothing to refer to adds nothing.
  referencia(5, "NFR_NFMOD", "'55'");
  const ReferenciasNota r = carrega();
  ASSERT_EQ(r.referencias.Count(), 4);
  EXPECT_EQ(r.referencias[0].refNFe, u("35160311222333000181550010000000121000000129"));
  const TRefNF& nf = r.referencias[1].RefNF;
  // The model '01' and the series '2' are compared as the numbers 1 and 2, while the month stays
  // text.
  EXPECT_EQ(nf, (TRefNF{31, u("1602"), u("11222333000181"), 1, 2, 4567}));
  const TRefNFP& produtor = r.referencias[2].RefNFP;
  // The producer's reference takes an 11-digit CPF from the CNPJ column, and its state
  // registration keeps the leading zeros.
  EXPECT_EQ(produtor, (TRefNFP{31, u("1601"), u("12345678909"), u("0012345678"), u("04"), 1, 89}));
  EXPECT_EQ(r.referencias[3].refCTe, u("35160311222333000181570010000000341000000345"));
  // QString compares null and empty as equal, so this accepts either.
  EXPECT_EQ(r.nota, QString());
}

TEST_F(Referencias, TheOrdersCouponCfeAndNfceWhenTheParameterAsks) {
  param("4.18.502", "Sim");
  const QString arquivo = pasta.filePath(u("CFe35160311111111111111591234567890001234567897.xml"));
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(
      "<CFe><infCFe Id=\"CFe35160311111111111111591234567890001234567897\" versao=\"0.07\"><ide><cUF>35</cUF>"
      "</ide></infCFe></CFe>");
  // The text must be flushed to disk before carrega() reads the file, and the file closed before
  // it is removed at the end.
  f.close();
  for (const char* pedido : {"000010", "000011", "000012"})
    exec(
        "INSERT INTO PEDIVNF (PEDVNF_EMPRESA, PEDVNF_NFISCAL, PEDVNF_TIPO, PEDVNF_PEDIDO) VALUES ('01', '000088', "
        "'NF', :P)",
        {{"P", u(pedido)}});
  exec(
      "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_COO, PEDV_CCF, PEDV_SERIEEQUIPAMENTOSAT) VALUES ('01', "
      "'000010', '', '4321', 900123)");
  exec("INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO) VALUES ('01', '000011')");
  exec("INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_COO) VALUES ('01', '000012', '000555')");
  exec(
      "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO, NF_CAMINHONFE) VALUES ('01', '000501', 'S1', "
      "'000010', :A)",
      {{"A", arquivo}});
  exec(
      "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO, NF_NUMNFE, NF_CHAVEACESSONFE) VALUES ('01', "
      "'000502', 'NC', '000011', 15, '35160311222333000181650010000000151000000150')");
  // The ECF reference is joined from two rows: the machine number 003 from this coupon and the COO
  // 000555 from order 000012.
  exec(
      "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO, NF_NUMEROECF) VALUES ('01', '000503', 'CP', "
      "'000012', '003')");
  referencia(1, "NFR_REFNFE", "'35160311222333000181550010000000121000000129'");
  const ReferenciasNota r = carrega();
  // The three references of the orders come first, in order number, and the registered one comes
  // last.
  ASSERT_EQ(r.referencias.Count(), 4);
  EXPECT_EQ(r.referencias[0].refNFe, u("35160311111111111111591234567890001234567897"));
  EXPECT_EQ(r.referencias[1].refNFe, u("35160311222333000181650010000000151000000150"));
  EXPECT_EQ(r.referencias[2].RefECF, (TRefECF{ECFModRef2D, u("003"), u("000555")}));
  EXPECT_EQ(r.referencias[3].refNFe, u("35160311222333000181550010000000121000000129"));
  // The note takes series and CCF of the first order (900123/4321) and the NFC-e number 15, each
  // followed by a comma and a blank. The ECF coupon adds nothing to it.
  EXPECT_EQ(r.nota, u("Emitida nos termos da Portaria CAT 106/2015. Série Equipamento / CF-e-SAT N. - \r\n900123/4321, "
                      "15, "));

  // A CF-e file that cannot be read stops the references instead of leaving one out.
  QFile::remove(arquivo);
  EXPECT_ANY_THROW(carrega());
}

}  // namespace
