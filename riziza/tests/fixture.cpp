#include "riziza/tests/fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/core/cp1252.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/dialogscript.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/connfiles.h"
#include "shared/contexto.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"
#include "shared/texto.h"
#include "tests/support/fixtures.h"
#include "util/local/builder.h"
#include "util/progress.h"

namespace riziza::teste {

void entraNaSessao(TFVendaRiziza& venda) {
  venda.sessao().Empresa = "01";
  venda.sessao().Caixa = "001";
  venda.sessao().UsuarioLogado = "ANA";
  venda.login.PrimeiraAtivacao = false;
  venda.setPanel(1, "001");
  venda.setPanel(3, "0001");
  venda.setPanel(6, "10/03/2026");
}

void abreNoCampoProduto(TFVendaRiziza& venda) {
  entraNaSessao(venda);
  venda.show();
  QApplication::processEvents();
  venda.activateWindow();
  venda.VPedv_Cliente->setText("000001");
  venda.TrataCabecalho("PRODUTO");
  venda.VPedvi_Produto->setFocus();
}

namespace {
// The local tables as util's update leaves a new installation: made once per run, copied for each test.
QString modeloLocal() {
  static QTemporaryDir pasta;
  static const bool feito = [] {
    vd::util::SilentProgress progresso;
    vd::util::local::buildCatalogue(*vd::openLocal(pasta.path()), progresso);
    return true;
  }();
  (void)feito;
  return pasta.path();
}

// The tables the sale form's start and logins read; the tests create the others they need themselves.
const char* const kTabelasLocais[] = {"EMPRESA", "INF_CLIENTE", "PARAMP", "PARAMG",         "LOG",   "USUARIOEMPRESA",
                                      "REPRESE", "CAIXALA",     "VERSAO", "PRODUTOUSUARIO", "COBRA", "PRODUTO"};

// A table file copied into a test's installation. Nothing waits for the disk (QFile::copy forces each copy to it,
// seconds for a whole data folder on a busy machine): the folder is thrown away with the test.
bool copiaArquivo(const QString& de, const QString& para) {
  QFile origem(de), destino(para);
  if (!origem.open(QIODevice::ReadOnly) || !destino.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
  const QByteArray bytes = origem.readAll();
  return destino.write(bytes) == bytes.size() && destino.flush();
}

void copiaTabelas(const QStringList& tabelas, const QString& destino) {
  QDir().mkpath(destino);
  const QDir modelo(modeloLocal());
  for (const QString& tabela : tabelas) {
    const QStringList arquivos = modelo.entryList({tabela + QStringLiteral(".*")}, QDir::Files);
    if (arquivos.isEmpty()) throw std::runtime_error("no local table " + tabela.toStdString());
    for (const QString& arquivo : arquivos)
      if (!copiaArquivo(modelo.filePath(arquivo), QDir(destino).filePath(arquivo)))
        throw std::runtime_error("copy " + arquivo.toStdString());
  }
}

void copiaModeloLocal(const QString& destino) {
  QStringList tabelas;
  for (const char* tabela : kTabelasLocais) tabelas << QLatin1String(tabela);
  copiaTabelas(tabelas, destino);
}

const QString kUsuario = QStringLiteral("SYSDBA");
const QString kSenha = QStringLiteral("masterkey");

// The rows every test starts from, written with bound values.
void semeia(Database& db) {
  auto linha = [&](const char* sql, const QVariantMap& valores) { db.exec(QString::fromLatin1(sql), valores); };
  linha("INSERT INTO EMPRESA (EMP_CODIGO, EMP_DESCRICAO) VALUES (:C, :D)", {{"C", "01"}, {"D", "LOJA CENTRO"}});
  linha("INSERT INTO EMPRESA (EMP_CODIGO, EMP_DESCRICAO) VALUES (:C, :D)", {{"C", "02"}, {"D", "LOJA BAIRRO"}});
  linha("INSERT INTO INF_CLIENTE (MASCVALORPRO, CLIENTEVISTA, MUDARCAMPO, COBRANCA) VALUES (:M, :V, :U, :C)",
        {{"M", 2}, {"V", "000001"}, {"U", "True"}, {"C", "DINHEIRO"}});
  linha("INSERT INTO PARAMP (PAR_ACRESDESC, PAR_USADESCONTO, PAR_ACRDESVALOR, PAR_GAVETA) VALUES (:A, :U, :V, :G)",
        {{"A", "D"}, {"U", "True"}, {"V", "False"}, {"G", "False"}});
  auto usuario = [&](const QString& nome, const QString& senha, const QString& nivel) {
    linha("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL, LOG_SENHA) VALUES (:U, :N, :S)",
          {{"U", nome}, {"N", nivel}, {"S", senha.isEmpty() ? QString() : ::funcoes::EmbaralhaTexto(senha)}});
  };
  usuario("ANA", "abc", "4.19");
  usuario("ANA", "abc", "4.01");
  usuario("BIA", "xyz", "4.01");  // no counter-sale right
  usuario("CAIO", "", "4.19");    // blank stored password
  linha("INSERT INTO REPRESE (REP_CODIGO, REP_NOME) VALUES (:C, :N)", {{"C", "0001"}, {"N", "JOÃO VENDEDOR"}});
  linha("INSERT INTO REPRESE (REP_CODIGO, REP_NOME) VALUES (:C, :N)", {{"C", "0007"}, {"N", "MARIA"}});
  linha("INSERT INTO COBRA (COB_DESCRICAO, COB_TIPOCOB, COB_MINITECLADO) VALUES (:D, :T, :M)",
        {{"D", "DINHEIRO"}, {"T", "AV"}, {"M", "D"}});
  linha("INSERT INTO COBRA (COB_DESCRICAO, COB_TIPOCOB, COB_MINITECLADO, COB_OCULTARIZIZA) VALUES (:D, :T, :M, :O)",
        {{"D", "CHEQUE"}, {"T", "AP"}, {"M", " "}, {"O", "True"}});
  // The buyer's document at an order's start is asked only where a test asks for it.
  linha("UPDATE PARAMG SET PARG_STATUS = :S WHERE PARG_CODIGO = :C", {{"C", "4.18.143"}, {"S", "Não"}});
}

}  // namespace

Instalacao::Instalacao(Motor m) : motor(m), temporaria_(std::in_place), pasta_(temporaria_->path()) {
  abre();
}

Instalacao::Instalacao(Motor m, const QString& pasta) : motor(m), pasta_(pasta) {
  abre();
}

void Instalacao::abre() {
  const QDir pasta(pasta_);
  // An installation another run left is known by its connection file, whether its database lies in the
  // folder or on a server.
  existente_ = QFileInfo::exists(pasta.filePath(QLatin1String(vd::connfiles::kDbxConnections)));
  if (existente_ && motor != Motor::Firebird) throw std::runtime_error("only a Firebird installation is reopened");
  relogio = std::make_shared<vd::FixedClock>(QDateTime(hoje(), QTime(10, 0)));
  sono = std::make_shared<vd::FakeSleeper>(relogio);
  vd::setClock(relogio);
  vd::setSleeper(sono);
  dialogos = std::make_shared<vd::DialogScript>([falhas = 0](const QString& m) mutable {
    ADD_FAILURE() << m.toStdString();
    // A notice left unanswered comes back until its code is typed: end the run instead of looping.
    if (++falhas == 50) {
      std::fprintf(stderr, "a dialog keeps coming back unanswered: %s\n", qPrintable(m));
      std::abort();
    }
  });
  dialogos->setShowing(false);  // the sale screen's work follows its window activation
  hostAnterior_ = vd::setDialogHost(dialogos);
  vd::setProgramFolder(pasta.path());
  qputenv("VENDRINO_DRIVES", QFile::encodeName(pasta.filePath("drives")));
  if (existente_) {
    // Reached as the program reaches it: the database its connection files name, with their login.
    const auto banco = vd::connfiles::readDbxConnections(pasta_);
    const auto acesso = vd::connfiles::readFirebirdLogin(pasta_);
    db_ =
        Database::openFirebird(vd::connfiles::databaseLocation(banco->database, pasta_), acesso.user, acesso.password);
    return;
  }
  escreve("IMPFIS.TXT", "Nome=\r\nConectada=0\r\nEmpresa=01\r\nVendedor Padrão=0001\r\n");
  if (motor == Motor::Firebird) {
    // The whole schema as util's update leaves a new installation, then this suite's rows.
    const QString banco = pasta.filePath("Dados/VENDRINO.FDB");
    QDir().mkpath(pasta.filePath("Dados"));
    if (!QFile::copy(vd::test::fullSchemaTemplate(), banco)) throw std::runtime_error("copy");
    QFile::setPermissions(banco, QFile::ReadOwner | QFile::WriteOwner);
    escreve("ConfigBanco.ini",
            "[BANCO]\r\nNome=VENDRINOfb\r\n[VENDRINOfb]\r\nUser_Name=SYSDBA\r\nPassword=masterkey\r\n");
    escreve("dbxconnections.ini", "[Outra]\r\nDatabase=/nao/existe.fdb\r\n[Vendrino]\r\nDatabase=" + banco + "\r\n");
    db_ = Database::openFirebird(banco, kUsuario, kSenha);
    db_->transaction([&] { semeia(*db_); });
  } else {
    // The local tables as util's update makes them, then this suite's rows, one at a time, as the local
    // engine keeps a transaction to a handful of table files.
    copiaModeloLocal(pasta.filePath("Dados"));
    db_ = Database::openLocal(pasta.filePath("Dados"));
    semeia(*db_);
  }
}

void Instalacao::copiaTabelasLocais(const QStringList& tabelas) const {
  copiaTabelas(tabelas, arquivo("Dados"));
}

void Instalacao::copiaTodasAsTabelasLocais() const {
  QSet<QString> tabelas;
  for (const QFileInfo& f : QDir(modeloLocal()).entryInfoList(QDir::Files)) tabelas << f.baseName();
  const QDir dados(arquivo("Dados"));
  for (const QFileInfo& f : dados.entryInfoList(QDir::Files)) tabelas.remove(f.baseName());
  copiaTabelas(tabelas.values(), dados.path());
}

Instalacao::~Instalacao() {
  dialogos->verifyDone();
  db_.reset();
  ::funcoes::reiniciaContexto();
  ::funcoes::DefineDialogoSupervisor({});
  vd::setDialogHost(hostAnterior_);
  vd::setClock(nullptr);
  vd::setSleeper(nullptr);
}

vd::DialogScript& mensagem(vd::DialogScript& script, std::function<void(const QString&)> confere) {
  return script.expect(std::nullopt, std::nullopt).act([confere](QDialog& d) {
    QString mostrado = vd::DialogScript::textOf(d);
    if (auto* m = qobject_cast<vd::MessageDialog*>(&d)) {
      confere(mostrado);
      if (QPushButton* ok = m->button(vd::MsgDlgBtn::OK))
        ok->click();
      else
        ADD_FAILURE() << "no OK button: " << mostrado.toStdString();
      return;
    }
    // The suite's notice: its text ends with two line breaks, then the code it asks for when it asks.
    const int fim = mostrado.lastIndexOf(QStringLiteral("\r\r"));
    if (fim >= 0) mostrado = mostrado.left(fim);
    confere(mostrado);
    if (auto* codigo = d.findChild<QLineEdit*>(QStringLiteral("Codigo")))
      codigo->setText(::funcoes::CodigoDaHora(vd::clock().now().time()));
    d.done(vd::mrOk);
  });
}

vd::DialogScript& mensagem(vd::DialogScript& script, const QString& texto) {
  return mensagem(script, [texto](const QString& mostrado) { EXPECT_EQ(mostrado.toStdString(), texto.toStdString()); });
}

vd::DialogScript& aviso(vd::DialogScript& script, const QString& texto) {
  return mensagem(script, texto).check([texto](QDialog& d) {
    EXPECT_EQ(qobject_cast<vd::MessageDialog*>(&d), nullptr)
        << "a message box, not the notice: " << texto.toStdString();
  });
}

namespace {
vd::MsgDlgType icone(DialogKind tipo) {
  switch (tipo) {
    case DialogKind::Information:
      return vd::MsgDlgType::Information;
    case DialogKind::Warning:
      return vd::MsgDlgType::Warning;
    case DialogKind::Question:
      return vd::MsgDlgType::Confirmation;
    default:
      return vd::MsgDlgType::Error;
  }
}
}  // namespace

vd::DialogScript& caixa(vd::DialogScript& script, DialogKind tipo, std::optional<QString> titulo,
                        std::optional<QString> texto) {
  if (tipo == DialogKind::Notice) {
    vd::DialogScript& passo = aviso(script, texto.value_or(QString()));
    if (titulo) passo.check([t = *titulo](QDialog& d) { EXPECT_EQ(d.windowTitle(), t); });
    return passo;
  }
  return script.expect(std::move(titulo), std::move(texto)).icon(icone(tipo)).answer(vd::MsgDlgBtn::OK);
}

vd::DialogScript& pergunta(vd::DialogScript& script, std::optional<QString> titulo, std::optional<QString> texto,
                           bool sim) {
  return script.expect(std::move(titulo), std::move(texto))
      .icon(vd::MsgDlgType::Confirmation)
      .answer(sim ? vd::MsgDlgBtn::Yes : vd::MsgDlgBtn::No);
}

void Instalacao::escreve(const QString& nome, const QString& texto) const {
  const QString caminho = arquivo(nome);
  QDir().mkpath(QFileInfo(caminho).absolutePath());
  vd::writeFileAtomic(caminho, vd::cp1252::encode(texto));
}

void Instalacao::parametro(const QString& codigo, const QString& status) {
  // The update seeds most parameters with their defaults; a missing one gets its code as its name.
  if (db_->exec("UPDATE PARAMG SET PARG_STATUS = :S WHERE PARG_CODIGO = :C", {{"C", codigo}, {"S", status}}) == 0)
    db_->exec("INSERT INTO PARAMG (PARG_CODIGO, PARG_NOME, PARG_STATUS) VALUES (:C, :C, :S)",
              {{"C", codigo}, {"S", status}});
  // A test changes a parameter where an installer would between sales: the form reads it afresh.
  ::funcoes::EsqueceParametros();
}

void Instalacao::ajusta(const QString& sql, const QVariantMap& valores) {
  db_->exec(sql, valores);
  ::funcoes::EsqueceParametros();
}

void Instalacao::abreCaixa(const QString& caixa, QDate data, bool fechado, int ordem, const QString& empresa) {
  db_->exec(
      "INSERT INTO CAIXALA (CXLA_EMPRESA, CXLA_CAIXA, CXLA_DATA, CXLA_ORDEM, CXLA_FECHADO) VALUES (:E, :C, :D, "
      ":O, :F)",
      {{"E", empresa}, {"C", caixa}, {"D", data}, {"O", ordem}, {"F", fechado ? "True" : "False"}});
}

}  // namespace riziza::teste

namespace {
// The widgets need one application object for the whole run.
class AmbienteQt : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char nome[] = "test_riziza";
    static char* argv[] = {nome, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};
const auto* const kAmbiente = ::testing::AddGlobalTestEnvironment(new AmbienteQt);
}  // namespace
