// The order printed by the installation's scripts: what a script sees of the order and prints, the
// print model's copies, the operator's pick among several scripts, and every refusal with nothing printed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/core/paths.h"
#include "riziza/printouts/impressaopedido.h"
#include "riziza/printouts/modeloscript.h"
#include "riziza/printouts/tests/pedidoteste.h"
#include "riziza/vendariziza.h"
#include "shared/contexto.h"

using namespace riziza;
using namespace riziza::impressao;
using namespace riziza::impressao::teste;
using namespace riziza::teste;

namespace {

// Items, a condition, formatting, the order's customer and every value given to a script.
const char* kCupom =
    "program Cupom;\n"
    "var i: integer; total: double; linha: string;\n"
    "begin\n"
    "  ImprimeLinha(Chr(27) + 'E' + Centro(TrocaCaracterEspecial(Campo('FX_CLIENTE', 'CLI_RAZAO'), False)));\n"
    "  ImprimeLinha('Pedido ' + VGPedido + ' Empresa ' + VGEmpresa);\n"
    "  for i := 1 to Registros('FX_PEDIVEI') do begin\n"
    "    linha := PadRight(Campo('FX_PEDIVEI', 'PEDVI_PRODUTO', i), 8) +\n"
    "             PadLeft(FormatFloat('0.000', Campo('FX_PEDIVEI', 'PEDVI_QTDE', i)), 7) +\n"
    "             PadLeft(FormatFloat(',0.00', Campo('FX_PEDIVEI', 'PEDVI_VALORTOTAL', i)), 9);\n"
    "    if Campo('FX_PEDIVEI', 'PEDVI_FLAG', i) = 'X' then linha := linha + ' *';\n"
    "    ImprimeLinha(linha);\n"
    "    total := total + Campo('FX_PEDIVEI', 'PEDVI_VALORTOTAL', i);\n"
    "  end;\n"
    "  ImprimeLinha('Total ' + FormatFloat('0.00', total) + ' Troco ' + FormatFloat('0.00', VGTroco));\n"
    "  for i := 1 to Registros('FX_PEDIVEV') do\n"
    "    if Campo('FX_PEDIVEV', 'PEDVV_BAIXADOSN', i) = 'N' then\n"
    "      ImprimeLinha('Venc. ' + Campo('FX_PEDIVEV', 'PEDVV_VENCDATA', i));\n"
    "  ImprimeLinha('[' + CaminhoBanco + '|' + VGUsuario + '|' + VGSenha + ']');\n"
    "end.\n";

// Kept apart from kCupom, which calls Centro without declaring it, so the print comes out right
// only if this library is compiled with the script. Centro pads on the left of a 30-column line:
// the 21 letters and spaces of JOAO DA SILVA ACOUGUE give (30 - 21) div 2 = 4 blanks.
const char* kClassDB =
    "function Centro(t: string): string;\n"
    "begin\n"
    "  Result := StringOfChar(' ', (30 - Length(t)) div 2) + t;\n"
    "end;\n";

// The literal is split after \x1b because a hex escape takes in every hex digit that follows, and
// the E would become part of it. Each item line is 8 columns of code, 7 of quantity and 9 of
// value; the total is 16,98 + 74,70 + 6,60 = 98,28. The last field is empty although the
// connection file has a password.
const QByteArray kImpresso =
    "\x1b"
    "E    JOAO DA SILVA ACOUGUE\r\n"
    "Pedido 000042 Empresa 01\r\n"
    "0000002   2,000    16,98\r\n"
    "0000001   3,000    74,70 *\r\n"
    "0000003   1,500     6,60\r\n"
    "Total 98,28 Troco 1,72\r\n"
    "Venc. 10/04/2026\r\n"
    "[/dados/VENDRINO.FDB|SYSDBA|]\r\n";

// A fresh installation with the order written and the sale screen open, ready for a script.
// Members are destroyed in reverse order, so venda goes before the installation and database it
// works on; keep inst declared first.
struct Script {
  Instalacao inst;
  std::unique_ptr<TFVendaRiziza> venda;
  QString porta;

  Script() {
    EscrevePedido(inst);
    // With this order type ImprimePedido goes through the scripts; the tests that call
    // ImprimePedidoScript enter that step directly.
    inst.db().exec("UPDATE PARAMP SET PAR_TIPOPEDIDO = 'CupomFastScript'");
    // The accents are there to be removed: kImpresso expects JOAO and ACOUGUE, which shows
    // TrocaCaracterEspecial at work.
    inst.db().exec("UPDATE CLIENTE SET CLI_RAZAO = 'JOÃO DA SILVA AÇOUGUE' WHERE CLI_CODIGO = '000123'");
    venda = std::make_unique<TFVendaRiziza>();
    // ASSERT_TRUE returns from the function and cannot be used in a constructor, so a failure here
    // is recorded and the test carries on.
    EXPECT_TRUE(venda->FormCreate());
    venda->sessao().Empresa = "01";
    ::funcoes::contexto().Empresa = "01";
    // Reaches the script as VGTroco and is printed as 1,72.
    venda->sale.TrocoVenda = vd::Currency::fromDouble(1.72);
    QDir().mkpath(PastaImpressao());
    // The text printer's port is an ordinary file here, so a test can read back the exact bytes
    // sent to it.
    porta = venda->ws.PortaImpressoraTexto = PastaImpressao() + "/CUPOM.TXT";
    // The password of the file never reaches a script.
    inst.escreve("dbxconnections.ini",
                 "[VENDRINO]\r\nDatabase=/dados/VENDRINO.FDB\r\nUser_Name=SYSDBA\r\nPassword=masterkey\r\n");
    // Goes in the installation's folder, not among the scripts, so it is not counted or offered as
    // one.
    inst.escreve("ClassDB.pas", kClassDB);
    QDir().mkpath(pasta());
  }
  // The path ends with a separator; the tests append file names to it directly.
  QString pasta() const { return venda->ws.PastaRelatorioCupom; }
  void script(const QString& nome, const QString& texto) const { inst.escreve("RelatorioCupom/" + nome, texto); }
  // Gives an empty result both for an absent file and for an empty one, so the tests that expect
  // no print check that the file does not exist.
  QByteArray impresso() const {
    QFile f(porta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

}  // namespace

TEST(ModeloScript, PrintsTheOrderThroughTheScript) {
  Script s;
  s.script("Cupom.pas", kCupom);
  ASSERT_TRUE(ImprimePedido(*s.venda, "000042", 2));
  // The spool file is rewritten by each copy.
  EXPECT_EQ(s.impresso().toStdString(), kImpresso.toStdString());
  s.inst.dialogos->verifyDone();
}

// A sub-folder named like a script is no script; a connection file without the database gives empty
// connection values and the script still runs.
TEST(ModeloScript, FoldersAreNotScriptsAndMissingConnectionValuesAreEmpty) {
  Script s;
  QDir().mkpath(s.pasta() + "old.pas");
  s.script("Cupom.pas", "begin ImprimeLinha('[' + CaminhoBanco + '|' + VGUsuario + '|' + VGSenha + ']'); end.");
  // Replaces the constructor's file. The user name is still present, yet without Database all
  // three values come out empty, hence [||].
  s.inst.escreve("dbxconnections.ini", "[VENDRINO]\r\nUser_Name=SYSDBA\r\nPassword=masterkey\r\n");
  EXPECT_EQ(ContaArquivosPasta(s.pasta(), "pas"), 1);
  ImprimePedidoScript(*s.venda, "000042");
  EXPECT_EQ(s.impresso(), QByteArray("[||]\r\n"));
}

// With several scripts the operator picks one; closing the list prints nothing.
TEST(ModeloScript, OperatorPicksAmongSeveralScripts) {
  Script s;
  s.script("a.pas", "begin ImprimeLinha('A ' + VGPedido); end.");
  s.script("b.pas", "begin ImprimeLinha('B ' + VGPedido); end.");
  EXPECT_EQ(ListaModelosScript(s.pasta()), QStringList({"a.pas", "b.pas"}));
  auto& d = *s.inst.dialogos;
  // The answer is queued before the call because the list opens inside it. The nullopt leaves the
  // box's text unchecked; only the title must match.
  d.expect(QStringLiteral("Selecione um Relatório"), std::nullopt).closeBox();
  ImprimePedidoScript(*s.venda, "000042");
  EXPECT_FALSE(QFile::exists(s.porta));
  d.expect(QStringLiteral("Selecione um Relatório"), std::nullopt).press("b.pas");
  ImprimePedidoScript(*s.venda, "000042");
  EXPECT_EQ(s.impresso(), QByteArray("B 000042\r\n"));
  d.verifyDone();
}

// Each refusal is one notice, ends the print step silently, and prints nothing: a script that fails
// halfway does not leave its first lines on the printer.
TEST(ModeloScript, RefusalsNameTheFaultAndPrintNothing) {
  // The message is a function because it holds paths that exist only once the case has its own
  // installation.
  struct Caso {
    const char* nome;
    std::function<void(Script&)> prepara;
    std::function<QString(Script&)> mensagem;
  };
  const std::vector<Caso> casos = {
      {"local engine", [](Script& s) { s.venda->ws.TipoBancoSessao = "VENDRINOpdx"; },
       [](Script&) {
         return QStringLiteral(
             "Tipo de pedido permitido apenas para versão VENDRINO Firebird.\rPara mais "
             "Informações ntre em contato com o distribuidor");
       }},
      {"no script", [](Script&) {},
       [](Script&) { return QStringLiteral("O arquivo necessário para a impressão desse modelo não foi encontrado"); }},
      {"no ClassDB.pas",
       [](Script& s) {
         s.script("Cupom.pas", kCupom);
         QFile::remove(s.inst.arquivo("ClassDB.pas"));
       },
       [](Script& s) {
         return "O arquivo ClassDB.pas não foi encontrado no seguinte caminho: " +
                QDir::toNativeSeparators(vd::programFolder()) + "\rPor favor verifique!";
       }},
      {"does not compile", [](Script& s) { s.script("Cupom.pas", "begin\n  ImprimeLinha('a');\n  Apaga('x');\nend."); },
       [](Script& s) {
         return "Falha na compilação do relatório\rValide a estrutura do arquivo: " + s.pasta() +
                "Cupom.pas\rLinha 3: Identificador não declarado: Apaga";
       }},
      {"ClassDB.pas does not compile",
       [](Script& s) {
         s.script("Cupom.pas", kCupom);
         s.inst.escreve("ClassDB.pas", "function Centro(t: string): string;\nbegin\n  Result := t +;\nend;");
       },
       [](Script& s) {
         // The line is counted within ClassDB.pas itself and that file is the one named, even
         // though Cupom.pas is what was being printed.
         return "Falha na compilação do relatório\rValide a estrutura do arquivo: " + s.inst.arquivo("ClassDB.pas") +
                "\rLinha 3: Esperado um identificador mas encontrado ';'";
       }},
      {"stops while running",
       [](Script& s) {
         s.script("Cupom.pas",
                  "var i: integer;\nbegin\n  ImprimeLinha('inicio');\n"
                  "  for i := 1 to 4 do\n    ImprimeLinha(Campo('FX_PEDIVEI', 'PEDVI_PRODUTO', i));\nend.");
       },
       [](Script& s) {
         return "Falha na execução do relatório " + s.pasta() +
                "Cupom.pas\rLinha 5: A tabela FX_PEDIVEI não tem a linha 4\rNada foi impresso.";
       }},
      {"endless loop", [](Script& s) { s.script("Cupom.pas", "begin\n  ImprimeLinha('x');\n  while True do ;\nend."); },
       [](Script& s) {
         return "Falha na execução do relatório " + s.pasta() +
                "Cupom.pas\rLinha 3: O script excedeu o limite de execução (laço sem fim?)\rNada foi impresso.";
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A new installation for each case, so a removed library or a broken script does not carry
    // over to the next.
    Script s;
    c.prepara(s);
    // Built after prepara has run and queued before the print, which shows the notice during the
    // call.
    aviso(*s.inst.dialogos, c.mensagem(s));
    EXPECT_THROW(ImprimePedido(*s.venda, "000042", 2), vd::SilentAbort);
    EXPECT_FALSE(QFile::exists(s.porta));
    s.inst.dialogos->verifyDone();
  }
}

// A missing script folder is named, then created for the next attempt.
TEST(ModeloScript, MissingFolderIsCreated) {
  Script s;
  // The constructor created this folder, so it is removed here to bring about the refusal.
  QDir(s.pasta()).removeRecursively();
  aviso(*s.inst.dialogos, "A pasta " + s.pasta() + " não foi encontrada...");
  // Creating the folder does not rescue this attempt: the print step still aborts.
  EXPECT_THROW(ImprimePedidoScript(*s.venda, "000042"), vd::SilentAbort);
  EXPECT_TRUE(QFileInfo(s.pasta()).isDir());
  s.inst.dialogos->verifyDone();
}
