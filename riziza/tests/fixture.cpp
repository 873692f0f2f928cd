#include "fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "core/cp1252.h"
#include "core/paths.h"
#include "esquema.h"
#include "funcoes.h"
#include "shared/contexto.h"

namespace riziza::teste {

namespace {
const QString kUsuario = QStringLiteral("SYSDBA");
const QString kSenha = QStringLiteral("masterkey");

void semeia(Database& db) {
  // Row by row: the local engine keeps one transaction to a handful of table files.
  [&] {
    db.exec("INSERT INTO EMPRESA (EMP_CODIGO, EMP_DESCRICAO) VALUES ('01', 'LOJA CENTRO')");
    db.exec("INSERT INTO EMPRESA (EMP_CODIGO, EMP_DESCRICAO) VALUES ('02', 'LOJA BAIRRO')");
    db.exec("INSERT INTO INF_CLIENTE (MASCVALORPRO, CLIENTEVISTA, MUDARCAMPO, COBRANCA) VALUES (2, '000001', 'True', "
            "'DINHEIRO')");
    db.exec("INSERT INTO PARAMP (PAR_ACRESDESC, PAR_USADESCONTO, PAR_ACRDESVALOR, PAR_GAVETA) VALUES ('D', 'True', "
            "'False', 'False')");
    auto usuario = [&](const QString& nome, const QString& senha, const QString& nivel) {
      db.exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL, LOG_SENHA) VALUES (:U, :N, :S)",
              {{"U", nome}, {"N", nivel}, {"S", senha.isEmpty() ? QString() : funcoes::EmbaralhaTexto(senha)}});
    };
    usuario("ANA", "abc", "4.19");
    usuario("ANA", "abc", "4.01");
    usuario("BIA", "xyz", "4.01");  // no counter-sale right
    usuario("CAIO", "", "4.19");    // blank stored password
    db.exec("INSERT INTO REPRESE (REP_CODIGO, REP_NOME) VALUES ('0001', 'JOÃO VENDEDOR')");
    db.exec("INSERT INTO REPRESE (REP_CODIGO, REP_NOME) VALUES ('0007', 'MARIA')");
    db.exec("INSERT INTO COBRA (COB_DESCRICAO, COB_TIPOCOB, COB_MINITECLADO) VALUES ('DINHEIRO', 'AV', 'D')");
    db.exec("INSERT INTO COBRA (COB_DESCRICAO, COB_TIPOCOB, COB_MINITECLADO, COB_OCULTARIZIZA) VALUES ('CHEQUE', "
            "'AP', ' ', 'True')");
  }();
}

// One Firebird database per run, copied for each installation.
QString modeloFirebird() {
  static QTemporaryDir dir;
  static QString caminho;
  if (caminho.isEmpty()) {
    caminho = dir.filePath("MODELO.FDB");
    Database::createFirebird(caminho, kUsuario, kSenha);
    auto db = Database::openFirebird(caminho, kUsuario, kSenha);
    criaTabelasBasicas(*db);
    semeia(*db);
  }
  return caminho;
}
}  // namespace

Instalacao::Instalacao(Motor m) : motor(m) {
  relogio = std::make_shared<vd::FixedClock>(QDateTime(hoje(), QTime(10, 0)));
  sono = std::make_shared<vd::FakeSleeper>(relogio);
  vd::setClock(relogio);
  vd::setSleeper(sono);
  setDialogs(dialogos);
  vd::setProgramFolder(dir_.path());
  qputenv("VENDRINO_DRIVES", QFile::encodeName(dir_.filePath("drives")));
  escreve("IMPFIS.TXT", "Nome=\r\nConectada=0\r\nEmpresa=01\r\nVendedor Padrão=0001\r\n");
  if (motor == Motor::Firebird) {
    const QString banco = dir_.filePath("Dados/VENDRINO.FDB");
    QDir().mkpath(dir_.filePath("Dados"));
    if (!QFile::copy(modeloFirebird(), banco)) throw std::runtime_error("copy");
    QFile::setPermissions(banco, QFile::ReadOwner | QFile::WriteOwner);
    escreve("ConfigBanco.ini", "[BANCO]\r\nNome=VENDRINOfb\r\n[VENDRINOfb]\r\nUser_Name=SYSDBA\r\nPassword=masterkey\r\n");
    escreve("dbxconnections.ini", "[Outra]\r\nDatabase=/nao/existe.fdb\r\n[Vendrino]\r\nDatabase=" + banco + "\r\n");
    db_ = Database::openFirebird(banco, kUsuario, kSenha);
  } else {
    db_ = Database::openLocal(dir_.filePath("Dados"));
    criaTabelasBasicas(*db_);
    semeia(*db_);
  }
}

Instalacao::~Instalacao() {
  db_.reset();
  ::funcoes::reiniciaContexto();
  setDialogs(nullptr);
  vd::setClock(nullptr);
  vd::setSleeper(nullptr);
}

void Instalacao::escreve(const QString& nome, const QString& texto) const {
  const QString caminho = dir_.filePath(nome);
  QDir().mkpath(QFileInfo(caminho).absolutePath());
  vd::writeFileAtomic(caminho, vd::cp1252::encode(texto));
}

void Instalacao::parametro(const QString& codigo, const QString& status) {
  db_->exec("DELETE FROM PARAMG WHERE PARG_CODIGO = :C", {{"C", codigo}});
  db_->exec("INSERT INTO PARAMG (PARG_CODIGO, PARG_STATUS) VALUES (:C, :S)", {{"C", codigo}, {"S", status}});
}

void Instalacao::abreCaixa(const QString& caixa, QDate data, bool fechado, int ordem, const QString& empresa) {
  db_->exec("INSERT INTO CAIXALA (CXLA_EMPRESA, CXLA_CAIXA, CXLA_DATA, CXLA_ORDEM, CXLA_FECHADO) VALUES (:E, :C, :D, "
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
