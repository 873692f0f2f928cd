/*
 * Provides one fixed sale and the means to check what is printed from it. EscrevePedido stores the
 * sale in the test database and TelaDoPedido describes the same sale as the screen shows it;
 * Impressao joins both in a real sale form with a fixed clock. Output can go to a file through
 * Impressao::porta or to ImpressoraRede, a listener on the local machine, and ConfereGolden
 * compares the bytes, made readable by Legivel, with a stored text. The database and screen values
 * repeat each other and must be changed together.
 */
#include "riziza/printouts/tests/pedidoteste.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "riziza/printouts/impressaopedido.h"
#include "riziza/vendariziza.h"
#include "shared/contexto.h"

namespace riziza::impressao::teste {

// The company and INF_CLIENTE are updated, not inserted, so their rows must already exist in the
// installation; otherwise these statements change nothing and raise no error of their own.
void EscrevePedido(riziza::teste::Instalacao& inst) {
  Database& db = inst.db();
  db.exec(
      "UPDATE EMPRESA SET EMP_RAZAO = 'MERCADO SÃO JOÃO COMÉRCIO LTDA', EMP_DESCRICAO = 'MERCADO SÃO JOÃO', "
      "EMP_ENDERECO = 'AV. BRASIL', EMP_NUMERO = '1500', EMP_CEP = '87020000', EMP_CIDADE = 'MARINGÁ', "
      "EMP_ESTADO = 'PR', EMP_TELEFONE = '4430251234', EMP_FAX = '4430255678', EMP_CGC = '12345678000195' "
      "WHERE EMP_CODIGO = '01'");
  db.exec("UPDATE INF_CLIENTE SET MASCVALORPRO = 3, MENSAGEM = :M",
          {{"M", "OBRIGADO PELA PREFERÊNCIA! VOLTE SEMPRE.  TROCAS EM ATÉ 30 DIAS COM A NOTA"}});
  db.exec(
      "INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_ENDERECO, CLI_NUMERO, CLI_BAIRRO, CLI_CIDADE, CLI_ESTADO, "
      "CLI_TELEFONE, CLI_CGCCPF, CLI_TIPOCGCCPF, CLI_IE) VALUES ('000123', 'JOSÉ DA CONCEIÇÃO', 'RUA DAS ACÁCIAS', "
      "'45', 'ZONA 7', 'MARINGÁ', 'PR', '44999887766', '12345678909', 'F', '123456789')");
  db.exec("INSERT INTO CONVENIO (CONV_CODIGO, CONV_DESCRICAO) VALUES ('007', 'SINDICATO ÚNICO')");
  db.exec("INSERT INTO CLICOM (CLI_CODIGO, CLI_CONVENIO) VALUES ('000123', '007')");
  db.exec(
      "INSERT INTO COBRA (COB_DESCRICAO, COB_TIPOCOB, COB_IMPRIMEVINCULADO, COB_MENSAGEM) VALUES ('CREDIARIO', "
      "'AP', 'True', 'PAGAMENTO NAS LOJAS OU NO BANCO ATÉ O VENCIMENTO')");
  db.exec(
      "INSERT INTO TIPOPROMOCAO (TPRO_CODIGO, TPRO_DESCRICAO, TPRO_VALORPONTO, TPRO_STATUS) VALUES ('0001', "
      "'CLUBE DE VANTAGENS DO MERCADO', 0.05, 'A')");
  db.exec(
      "INSERT INTO TIPOPROMOCAO (TPRO_CODIGO, TPRO_DESCRICAO, TPRO_VALORPONTO, TPRO_STATUS) VALUES ('0002', "
      "'ANTIGA', 1, 'I')");
  // The customer holds 155.5 points, of which 35.5 come from order 000042, so a balance and the
  // order's own points print as different figures. The promotion with status 'I' receives none.
  for (const auto& [doc, pts] : {std::pair{"000040", 120.0}, std::pair{"000042", 35.5}})
    db.exec(
        "INSERT INTO CLIPROMOCAO (CLIP_CLIENTE, CLIP_CODPROMOCAO, CLIP_DOCUMENTO, CLIP_PONTOS) VALUES ('000123', "
        "'0001', :D, :P)",
        {{"D", doc}, {"P", pts}});
  // The full description, the reduced name and the presentation differ for each product below, so
  // a print shows which of them it used.
  auto produto = [&](const char* codigo, const char* nome, const char* reduzido, const char* apresentacao) {
    db.exec(
        "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO, PRO_NOMEREDUZIDO, PRO_APRESENTACAO) VALUES "
        "('01', :C, :D, :R, :A)",
        {{"C", codigo}, {"D", nome}, {"R", reduzido}, {"A", apresentacao}});
  };
  produto("0000001", "ARROZ TIPO 1 PACOTE", "ARROZ T1 5KG", "PACOTE 5 KG");
  produto("0000002", "FEIJÃO CARIOCA", "FEIJÃO CARIOCA SELEÇ", "1 KG");
  produto("0000003", "AÇÚCAR CRISTAL", "AÇÚCAR", "2 KG");
  // The discount's percentage and amount are stored as given; neither is worked out from the
  // items.
  db.exec(
      "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_CLIENTE, PEDV_NEGOCIACAO, PEDV_PORDESCONTO, "
      "PEDV_VLRDESCONTO, PEDV_OBS, PEDV_STATUS, PEDV_DATA) VALUES ('01', '000042', '000123', 'A PRAZO', 10, 13.78, "
      ":O, 'F', '2026-03-10')",
      {{"O", "ENTREGAR APÓS AS 14H, PORTÃO AZUL"}});
  // The line total is always quantity times unit price, so a test that needs a different total has
  // to update the row afterwards.
  auto item = [&](int ordem, const char* produto, int seq, double qtde, double unit, const char* flag,
                  const char* obs) {
    db.exec(
        "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA, PEDVI_ORDEM, "
        "PEDVI_QTDE, PEDVI_VALORUNIT, PEDVI_VALORTOTAL, PEDVI_FLAG, PEDVI_OBS) VALUES ('01', '000042', :P, :S, :O, "
        ":Q, :U, :T, :F, :B)",
        {{"P", produto},
         {"S", seq},
         {"O", ordem},
         {"Q", qtde},
         {"U", unit},
         {"T", qtde * unit},
         {"F", flag},
         {"B", obs}});
  };
  // The totals are 16.98, 74.70 and 6.60, together 98.28. Item order and product code order differ
  // on purpose of sorting checks: by code, the second item would come first. The third has a
  // fractional quantity and a long observation.
  item(1, "0000002", 1, 2, 8.49, "", "");
  item(2, "0000001", 1, 3, 24.9, "X", "");
  item(3, "0000003", 1, 1.5, 4.4, "", "MOER FINO, SEM EMBALAGEM EXTRA; ENTREGAR JUNTO");
  // The due date is bound as a date, not as text. PEDVV_VALORBAIXADO and PEDVV_CORRECAO are not
  // written, so a test that depends on them has to set them itself.
  auto parcela = [&](const char* venc, const char* docto, const char* cobranca, double valor, const char* baixado) {
    db.exec(
        "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
        "PEDVV_COBRANCA, PEDVV_VALOR, PEDVV_BAIXADOSN) VALUES ('01', '000042', '000123', :V, :D, :C, :X, :B)",
        {{"V", QDate::fromString(venc, "yyyy-MM-dd")}, {"D", docto}, {"C", cobranca}, {"X", valor}, {"B", baixado}});
  };
  // One instalment is settled and one open, which gives the order a row for both kinds of query in
  // the receipts.
  parcela("2026-03-10", "000042-1", "DINHEIRO", 50, "S");
  parcela("2026-04-10", "000042-2", "CREDIARIO", 74.0, "N");
}

// The customer code, negotiation, discount percentage and dates repeat those in EscrevePedido, and
// the due date is that of the open instalment.
TelaVenda TelaDoPedido() {
  TelaVenda t;
  t.caixa = "001";
  t.operadorCodigo = "0001";
  t.operadorNome = "JOÃO VENDEDOR";
  t.dataVenda = "10/03/2026";
  t.painelCliente = "000123 - JOSÉ DA CONCEIÇÃO";
  t.clienteDigitado = "000123";
  t.negociacao = "A PRAZO";
  t.dependente = "MARIA DA CONCEIÇÃO";
  t.acrescimoDesconto = 10;
  t.desconto = true;
  t.percentual = true;
  t.troco = vd::Currency::fromDouble(5.5);
  t.vencimento = QDate(2026, 4, 10);
  // A fixed moment keeps the printed date and hour the same on every run.
  t.agora = QDateTime(QDate(2026, 3, 10), QTime(10, 5, 30));
  // The two spacings are 2 and 1, unequal, so using one for the other alters the output. Impressao
  // gives the station the same pair.
  t.espacoEntreCupons = 2;
  t.linhasEntreCupons = 1;
  t.guilhotina = true;
  return t;
}

// Rows and parameters are written before the form exists, so whatever FormCreate reads from the
// database is already there. The clock is set after it, so the fixed time does not apply during
// creation.
Impressao::Impressao(const QString& modelo) {
  EscrevePedido(inst);
  inst.db().exec("UPDATE PARAMP SET PAR_TIPOPEDIDO = :M", {{"M", modelo}});
  // Parameter 4.18.036, which adds the tab to the receipt's title, and 4.18.058, which selects the
  // closing receipt, are not in this list; tests of those paths must set them.
  for (const auto& [c, v] : {std::pair{"4.18.324", "FANTASIA"},
                             {"4.18.021", "Sim"},
                             {"4.18.026", "1"},
                             {"4.18.050", "Não"},
                             {"4.18.422", "Simples"},
                             {"4.18.097", "Sim"},
                             {"4.18.107", "Sim"},
                             {"4.18.518", "Sim"},
                             {"4.18.326", "Não"},
                             {"4.18.386", "Não"}})
    inst.parametro(c, v);
  venda = std::make_unique<TFVendaRiziza>();
  // A constructor cannot use the ASSERT macros, since they return a value-less result; a failure
  // is recorded here and the set-up continues.
  EXPECT_TRUE(venda->FormCreate());
  // The company is set both in the form's session and in the shared context, so code that reads
  // either one finds '01'.
  venda->sessao().Empresa = "01";
  venda->sessao().UsuarioLogado = "ANA";
  ::funcoes::contexto().Empresa = "01";
  const TelaVenda t = TelaDoPedido();
  venda->setPanel(1, t.caixa);
  venda->setPanel(3, t.operadorCodigo);
  venda->setPanel(4, t.operadorNome);
  venda->setPanel(6, t.dataVenda);
  venda->PCliente->setText(t.painelCliente);
  venda->VPedv_Cliente->setText("000123");
  venda->sale.Negociacao = t.negociacao;
  venda->sale.NomeDependente = t.dependente;
  venda->VPedv_PorDesconto->setText("10");
  venda->ws.AcrescimoDesconto = "D";
  venda->sale.AcrescimoDescontoPercentual = true;
  venda->sale.TrocoVenda = t.troco;
  venda->estacao().GuilhotinaImpressoraPadrao = true;
  venda->estacao().EspacoEntreCuponsPadrao = 2;
  venda->estacao().EspacoEntreCupons = 1;
  venda->estacao().ModoCondensado = false;
  inst.relogio->set(t.agora);
  QDir().mkpath(PastaImpressao());
}

// Defined here, where TFVendaRiziza is a complete type, as deleting the form requires.
Impressao::~Impressao() = default;

// Points the text printer at a file of the test installation and returns its path, so the test can
// print and then read that file.
QString Impressao::porta(const QString& nome) {
  return venda->ws.PortaImpressoraTexto = inst.arquivo(nome);
}

QStringList Impressao::auditoria() {
  QStringList t;
  for (const Row& r : inst.db().select("SELECT LOG_OBSERVACAO FROM LOGOPERACAO ORDER BY LOG_CODIGO"))
    t << r.value("LOG_OBSERVACAO").toString();
  return t;
}

// The port is left at 0, which makes the system choose a free one, and getsockname then tells
// which. Up to the backlog, connections are completed without accept, so a print can connect and
// send a small job before trabalhos runs.
ImpressoraRede::ImpressoraRede() {
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  EXPECT_EQ(::listen(fd_, 16), 0);
  socklen_t len = sizeof addr;
  EXPECT_EQ(::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  porta_ = ntohs(addr.sin_port);
}

ImpressoraRede::~ImpressoraRede() {
  ::close(fd_);
}

QString ImpressoraRede::porta() const {
  return QStringLiteral("tcp://127.0.0.1:%1").arg(porta_);
}

// One connection counts as one job, in order of arrival. Call it after the print has finished: it
// does not wait for later connections, and the listener stays non-blocking afterwards.
QList<QByteArray> ImpressoraRede::trabalhos() {
  QList<QByteArray> t;
  // Every connection of the print is already waiting: none left means no more jobs.
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  while (true) {
    const int peer = ::accept(fd_, nullptr, nullptr);
    if (peer < 0) break;
    ::fcntl(peer, F_SETFL, ::fcntl(peer, F_GETFL) & ~O_NONBLOCK);
    // Reading goes on until the sender closes, so a connection left open would hang the test. One
    // closed without data still adds an empty job.
    QByteArray got;
    char buf[4096];
    ssize_t lidos;
    while ((lidos = ::read(peer, buf, sizeof buf)) > 0) got.append(buf, lidos);
    ::close(peer);
    t << got;
  }
  return t;
}

// CR LF becomes a line break, while a lone CR or LF shows as <0D> or <0A>. The character < is
// itself written as <3C>, so a code in the text cannot be confused with printed characters. ESC,
// for example, shows as <1B>.
QString Legivel(const QByteArray& bytes) {
  QString s;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    // Plain char may be signed; without the cast a byte such as 0xC3 would be negative and its
    // hexadecimal form wrong.
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      s += u'\n';
      ++i;
    } else if (c < 0x20 || c >= 0x7f || c == '<') {
      s += QStringLiteral("<%1>").arg(c, 2, 16, QLatin1Char('0')).toUpper();
    } else {
      s += QChar(c);
    }
  }
  return s;
}

void ConfereGolden(const QString& nome, const QByteArray& bytes) {
  const QString caminho = QStringLiteral(VD_SOURCE_DIR "/riziza/printouts/tests/golden/") + nome + ".txt";
  const QString texto = Legivel(bytes);
  // With this variable at 1 the stored text is overwritten and nothing is compared, so such a run
  // passes whatever was printed. The new files have to be read before they are kept.
  if (qEnvironmentVariableIntValue("VD_GOLDEN_ATUALIZA") == 1) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto.toLatin1());
    return;
  }
  QFile f(caminho);
  // A missing file fails the test, but the ASSERT leaves just this function; the calling test goes
  // on.
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
  EXPECT_EQ(texto.toStdString(), QString::fromLatin1(f.readAll()).toStdString()) << nome.toStdString();
}

}  // namespace riziza::impressao::teste
