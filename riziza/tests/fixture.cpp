#include "riziza/tests/fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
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

namespace riziza::teste {

namespace {
// The local engine's tables, until that engine gets the suite's own schema: the columns the sale form's
// start and logins read, with the widths of the real tables.
struct Tabela {
  const char* nome;
  const char* colunas;
};
const Tabela kTabelas[] = {
    {"EMPRESA",
     "EMP_CODIGO VARCHAR(2) NOT NULL, EMP_DESCRICAO VARCHAR(30), EMP_TRANSACAO INTEGER, EMP_PROCESSATRANSACAO "
     "VARCHAR(5), "
     "PRIMARY KEY (EMP_CODIGO)"},
    {"INF_CLIENTE",
     "MASCVALORPRO INTEGER, CLIENTEVISTA VARCHAR(6), MENSAGEM VARCHAR(160), MUDARCAMPO VARCHAR(5), "
     "VLRUNITARIO VARCHAR(5), VLRTOTAL VARCHAR(5), CODIGORIZIZA VARCHAR(1), COBRANCA VARCHAR(20)"},
    {"PARAMP",
     "PAR_ACRESDESC VARCHAR(1), PAR_USADESCONTO VARCHAR(5), PAR_ACRDESVALOR VARCHAR(5), "
     "PAR_GAVETA VARCHAR(5), PAR_ALTERAQTDE VARCHAR(5)"},
    {"PARAMG",
     "PARG_CODIGO VARCHAR(10) NOT NULL, PARG_NOME VARCHAR(100), PARG_STATUS VARCHAR(20), "
     "PRIMARY KEY (PARG_CODIGO)"},
    {"LOG",
     "LOG_USUARIO VARCHAR(15) NOT NULL, LOG_NIVEL VARCHAR(15) NOT NULL, LOG_SENHA VARCHAR(10), "
     "LOG_LOCAL VARCHAR(1), PRIMARY KEY (LOG_USUARIO, LOG_NIVEL)"},
    {"USUARIOEMPRESA",
     "USE_USUARIO VARCHAR(15) NOT NULL, USE_EMPRESA VARCHAR(2) NOT NULL, "
     "PRIMARY KEY (USE_USUARIO)"},
    {"REPRESE", "REP_CODIGO VARCHAR(4) NOT NULL, REP_NOME VARCHAR(30), PRIMARY KEY (REP_CODIGO)"},
    {"CAIXALA",
     "CXLA_EMPRESA VARCHAR(2) NOT NULL, CXLA_CAIXA VARCHAR(3) NOT NULL, CXLA_DATA DATE NOT NULL, "
     "CXLA_ORDEM INTEGER NOT NULL, CXLA_FECHADO VARCHAR(5), "
     "PRIMARY KEY (CXLA_EMPRESA, CXLA_CAIXA, CXLA_DATA, CXLA_ORDEM)"},
    {"VERSAO", "VER_NUMERO VARCHAR(5) NOT NULL, VER_DATA DATE, VER_ATUALIZACOES TEXT, PRIMARY KEY (VER_NUMERO)"},
    {"PRODUTOUSUARIO",
     "PROUS_EMPRESA VARCHAR(2) NOT NULL, PROUS_USUARIO VARCHAR(15) NOT NULL, "
     "PROUS_PRODUTO VARCHAR(7) NOT NULL, PRIMARY KEY (PROUS_EMPRESA, PROUS_USUARIO, PROUS_PRODUTO)"},
    {"COBRA",
     "COB_DESCRICAO VARCHAR(15) NOT NULL, COB_TIPOCOB VARCHAR(2), COB_MINITECLADO VARCHAR(1), "
     "COB_OCULTARIZIZA VARCHAR(5), COB_IMPRIMEVINCULADO VARCHAR(5), PRIMARY KEY (COB_DESCRICAO)"},
    {"PRODUTO",
     "PRO_EMPRESA VARCHAR(2) NOT NULL, PRO_CODIGO VARCHAR(7) NOT NULL, PRO_CODIGOBARRA VARCHAR(13), "
     "PRO_DESCRICAO VARCHAR(50), PRO_VALORVISTA NUMERIC(15,4), PRIMARY KEY (PRO_EMPRESA, PRO_CODIGO)"},
};

void criaTabelasBasicas(Database& db) {
  for (const Tabela& t : kTabelas) {
    const QString nome = QString::fromLatin1(t.nome);
    if (db.tableExists(nome)) continue;
    db.exec(QStringLiteral("CREATE TABLE ") + nome + QStringLiteral(" (") + QString::fromLatin1(t.colunas) + u')');
  }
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
