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
#include "tests/support/fixtures.h"

namespace riziza::teste {

namespace {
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
          {{"U", nome}, {"N", nivel}, {"S", senha.isEmpty() ? QString() : funcoes::EmbaralhaTexto(senha)}});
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
  setDialogs(dialogos);
  vd::setProgramFolder(dir_.path());
  qputenv("VENDRINO_DRIVES", QFile::encodeName(dir_.filePath("drives")));
  escreve("IMPFIS.TXT", "Nome=\r\nConectada=0\r\nEmpresa=01\r\nVendedor Padrão=0001\r\n");
  if (motor == Motor::Firebird) {
    // The whole schema as util's update leaves a new installation, then this suite's rows.
    const QString banco = dir_.filePath("Dados/VENDRINO.FDB");
    QDir().mkpath(dir_.filePath("Dados"));
    if (!QFile::copy(vd::test::fullSchemaTemplate(), banco)) throw std::runtime_error("copy");
    QFile::setPermissions(banco, QFile::ReadOwner | QFile::WriteOwner);
    escreve("ConfigBanco.ini", "[BANCO]\r\nNome=VENDRINOfb\r\n[VENDRINOfb]\r\nUser_Name=SYSDBA\r\nPassword=masterkey\r\n");
    escreve("dbxconnections.ini", "[Outra]\r\nDatabase=/nao/existe.fdb\r\n[Vendrino]\r\nDatabase=" + banco + "\r\n");
    db_ = Database::openFirebird(banco, kUsuario, kSenha);
    db_->transaction([&] { semeia(*db_); });
  } else {
    // The local engine's tables are still the stand-ins until its own schema is built; one row at a time,
    // as it keeps a transaction to a handful of table files.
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
  // The update seeds most parameters with their defaults; a missing one gets its code as its name.
  if (db_->exec("UPDATE PARAMG SET PARG_STATUS = :S WHERE PARG_CODIGO = :C", {{"C", codigo}, {"S", status}}) == 0)
    db_->exec("INSERT INTO PARAMG (PARG_CODIGO, PARG_NOME, PARG_STATUS) VALUES (:C, :C, :S)",
              {{"C", codigo}, {"S", status}});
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
