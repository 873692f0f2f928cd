#include "riziza/tests/fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <stdexcept>

#include "platform/core/cp1252.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/dialogscript.h"
#include "shared/acesso.h"
#include "shared/contexto.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"
#include "shared/texto.h"
#include "tests/support/fixtures.h"
#include "util/local/builder.h"
#include "util/progress.h"

namespace riziza::teste {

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

void copiaTabelas(const QStringList& tabelas, const QString& destino) {
  QDir().mkpath(destino);
  const QDir modelo(modeloLocal());
  for (const QString& tabela : tabelas) {
    const QStringList arquivos = modelo.entryList({tabela + QStringLiteral(".*")}, QDir::Files);
    if (arquivos.isEmpty()) throw std::runtime_error("no local table " + tabela.toStdString());
    for (const QString& arquivo : arquivos)
      if (!QFile::copy(modelo.filePath(arquivo), QDir(destino).filePath(arquivo)))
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
}

}  // namespace

Instalacao::Instalacao(Motor m) : motor(m) {
  relogio = std::make_shared<vd::FixedClock>(QDateTime(hoje(), QTime(10, 0)));
  sono = std::make_shared<vd::FakeSleeper>(relogio);
  vd::setClock(relogio);
  vd::setSleeper(sono);
  hostAnterior_ = vd::setDialogHost(dialogos);
  vd::setProgramFolder(dir_.path());
  qputenv("VENDRINO_DRIVES", QFile::encodeName(dir_.filePath("drives")));
  escreve("IMPFIS.TXT", "Nome=\r\nConectada=0\r\nEmpresa=01\r\nVendedor Padrão=0001\r\n");
  if (motor == Motor::Firebird) {
    // The whole schema as util's update leaves a new installation, then this suite's rows.
    const QString banco = dir_.filePath("Dados/VENDRINO.FDB");
    QDir().mkpath(dir_.filePath("Dados"));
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
    copiaModeloLocal(dir_.filePath("Dados"));
    db_ = Database::openLocal(dir_.filePath("Dados"));
    semeia(*db_);
  }
}

void Instalacao::copiaTabelasLocais(const QStringList& tabelas) const {
  copiaTabelas(tabelas, dir_.filePath("Dados"));
}

Instalacao::~Instalacao() {
  db_.reset();
  ::funcoes::reiniciaContexto();
  ::funcoes::DefineDialogoSupervisor({});
  vd::setDialogHost(hostAnterior_);
  vd::setClock(nullptr);
  vd::setSleeper(nullptr);
}

int ScriptedDialogs::exec(QDialog& dialog) {
  DialogRequest r;
  r.title = dialog.windowTitle();
  r.text = vd::DialogScript::textOf(dialog);
  auto* caixa = qobject_cast<vd::MessageDialog*>(&dialog);
  if (!caixa) {
    // The suite's notice: its text ends with two line breaks (and the code it asks for, when it asks).
    const int fim = r.text.lastIndexOf(QStringLiteral("\r\r"));
    if (fim >= 0) r.text = r.text.left(fim);
    if (auto* codigo = dialog.findChild<QLineEdit*>(QStringLiteral("Codigo")))
      codigo->setText(::funcoes::CodigoDaHora(vd::clock().now().time()));
    shown.push_back(r);
    if (onShow) onShow(r);
    return vd::mrOk;
  }
  const auto tipo = static_cast<vd::MsgDlgType>(dialog.property(vd::kDialogTypeProperty).toInt());
  r.kind = tipo == vd::MsgDlgType::Information    ? DialogKind::Information
           : tipo == vd::MsgDlgType::Warning      ? DialogKind::Warning
           : tipo == vd::MsgDlgType::Confirmation ? DialogKind::Question
                                                  : DialogKind::Error;
  const bool pergunta = caixa->button(vd::MsgDlgBtn::Yes) && caixa->button(vd::MsgDlgBtn::No);
  if (pergunta) r.defaultNo = caixa->activeButton() == caixa->button(vd::MsgDlgBtn::No);
  shown.push_back(r);
  if (onShow) onShow(r);
  if (!pergunta) return vd::mrOk;
  if (answers_.empty()) throw std::logic_error(("unexpected question: " + r.text).toStdString());
  const bool sim = answers_.front();
  answers_.pop_front();
  return sim ? vd::mrYes : vd::mrNo;
}

QStringList ScriptedDialogs::texts() const {
  QStringList t;
  for (const auto& r : shown) t << r.text;
  return t;
}

void Instalacao::escreve(const QString& nome, const QString& texto) const {
  const QString caminho = dir_.filePath(nome);
  QDir().mkpath(QFileInfo(caminho).absolutePath());
  vd::writeFileAtomic(caminho, vd::cp1252::encode(texto));
}

void Instalacao::parametro(const QString& codigo, const QString& status) {
  // The update seeds most parameters with their defaults; a missing one gets its code as its name.
  if (db_->exec("UPDATE PARAMG SET PARG_STATUS = :S WHERE PARG_CODIGO = :C", {{"C", codigo}, {"S", status}}) == 0)
    db_->exec("INSERT INTO PARAMG (PARG_CODIGO, PARG_NOME, PARG_STATUS) VALUES (:C, :C, :S)",
              {{"C", codigo}, {"S", status}});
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
