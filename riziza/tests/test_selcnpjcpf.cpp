// The consumer's CPF/CNPJ: its check digits against documents known valid and invalid, and the dialog that
// refuses a wrong number and keeps the sale's document when left empty.
#include <gtest/gtest.h>

#include <QRadioButton>

#include "riziza/selcnpjcpf.h"
#include "riziza/tests/fixture.h"
#include "shared/contexto.h"
#include "shared/texto.h"

namespace riziza::teste {
namespace {

// Tests the check digit functions directly, then drives the consumer document dialog by script.
// Replies and message boxes are queued on inst.dialogos before PedeCpfCnpjConsumidor is called,
// and the outcome is read from the string passed to it. The dialog tests first lend the
// installation's connection to the global contexto and reset it at the end, so that a later test
// doesn't inherit it.
TEST(CpfCnpj, CheckDigitsOfValidAndInvalidDocuments) {
  struct Caso {
    const char* numero;
    bool cnpj;
    bool valido;
  };
  // The base 529982247 has check digits 25, so a number ending in 24 fails on the second digit and
  // one ending in 15 on the first. The all-zero rows count as valid: a sum of 0 gives digits 00.
  const Caso casos[] = {
      {"52998224725", false, true},    {"11144477735", false, true},    {"00000000000", false, true},
      {"52998224724", false, false},   {"52998224715", false, false},   {"11144477753", false, false},
      {"11222333000181", true, true},  {"04252011000110", true, true},  {"00000000000000", true, true},
      {"11222333000182", true, false}, {"11222333000191", true, false}, {"04252011000101", true, false},
  };
  for (const Caso& c : casos) {
    const QString n = QString::fromLatin1(c.numero);
    const QString digitos = c.cnpj ? ::funcoes::DigitosCNPJ(n) : ::funcoes::DigitosCPF(n);
    // Only the base is kept, 9 digits for a CPF or 12 for a CNPJ, and the computed digits are put
    // after it: 529982247 + 25 equals the input, while 11222333000182 becomes 11222333000181 and
    // differs.
    EXPECT_EQ(n.left(c.cnpj ? 12 : 9) + digitos == n, c.valido) << c.numero;
  }
  // A base that is short or holds a letter has no check digits.
  for (const char* base : {"5299822", "52998A247", ""}) EXPECT_TRUE(::funcoes::DigitosCPF(base).isEmpty()) << base;
  for (const char* base : {"11222333000", "1122233300X1"}) EXPECT_TRUE(::funcoes::DigitosCNPJ(base).isEmpty()) << base;
}

TEST(CpfCnpj, TheDialogRefusesAWrongNumberAndKeepsTheDocumentWhenLeftEmpty) {
  Instalacao inst;
  ::funcoes::contexto().conexao = inst.db().conexaoCompartilhada();
  struct Caso {
    const char* tipo;  // radio button
    const char* numero;
    std::optional<DialogKind> recusa;
    const char* titulo;
    const char* mensagem;
    const char* guardado;  // the sale's document afterwards (it starts as "ANTIGO")
  };
  // The CPF accepted under RadioButton1 is refused under RadioButton2 with the general message,
  // not the check digit one. A lone 0 is accepted and stored as typed, while a lone 7 is refused.
  const Caso casos[] = {
      {"RadioButton1", "52998224725", {}, "", "", "52998224725"},
      {"RadioButton1", "52998224724", DialogKind::Error, "Atenção!", "CPF Inválido !", "ANTIGO"},
      {"RadioButton2", "52998224725", DialogKind::Error, "Atenção", "Valor informado não é válido!!", "ANTIGO"},
      {"RadioButton2", "11222333000181", {}, "", "", "11222333000181"},
      {"RadioButton2", "11222333000182", DialogKind::Warning, "Atenção", "CNPJ Inválido!", "ANTIGO"},
      {"RadioButton1", "0", {}, "", "", "0"},
      {"RadioButton1", "7", DialogKind::Error, "Atenção", "Valor informado não é válido!!", "ANTIGO"},
      {"RadioButton1", "", {}, "", "", "ANTIGO"},
  };
  for (const Caso& c : casos) {
    // These steps play only once the dialog opens; the reference lets the refusal branch add more
    // of them to the same expectation.
    auto& passo = inst.dialogos->expect("[1013] VENDRINO - Venda Balcão", std::nullopt)
                      .act([&](QDialog& d) { d.findChild<QRadioButton*>(c.tipo)->setChecked(true); })
                      .type("VPEDV_CNPJCPF", c.numero)
                      .press("&Sair");
    if (c.recusa) {
      // Refused: the dialog stays open; emptied, it closes and the sale keeps its document.
      passo.check([](QDialog& d) { EXPECT_TRUE(d.result() == 0) << "closed after a refusal"; })
          .type("VPEDV_CNPJCPF", "")
          .press("&Sair");
      caixa(*inst.dialogos, *c.recusa, QString::fromUtf8(c.titulo), QString::fromUtf8(c.mensagem));
    }
    // A marker rather than an empty string, so that a document left alone can be told from one
    // cleared.
    QString documento = "ANTIGO";
    PedeCpfCnpjConsumidor(inst.db(), "000001", documento, nullptr);
    EXPECT_EQ(documento, QString::fromLatin1(c.guardado)) << c.tipo << " " << c.numero;
  }
  ::funcoes::contexto().conexao.reset();
}

TEST(CpfCnpj, TheCustomersDocumentFillsTheDialogWhenAsked) {
  Instalacao inst;
  ::funcoes::contexto().conexao = inst.db().conexaoCompartilhada();
  inst.parametro("4.18.292", "Sim");
  inst.db().exec(
      "INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_CGCCPF, CLI_TIPOCGCCPF) VALUES ('000007', 'EMPRESA X', "
      "'11222333000181', 'J')");
  inst.dialogos->expect("[1013] VENDRINO - Venda Balcão", std::nullopt)
      .check([](QDialog& d) { EXPECT_TRUE(d.findChild<QRadioButton*>("RadioButton2")->isChecked()); })
      .press("&Sair");
  // Starts empty and nothing is typed, so the number can only come from the CLIENTE row of 000007.
  QString documento;
  PedeCpfCnpjConsumidor(inst.db(), "000007", documento, nullptr);
  EXPECT_EQ(documento, "11222333000181");
  ::funcoes::contexto().conexao.reset();
}

}  // namespace
}  // namespace riziza::teste
