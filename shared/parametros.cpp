#include "shared/parametros.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

#include "platform/core/format.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "shared/contexto.h"
#include "shared/dialogos.h"
#include "shared/texto.h"

namespace funcoes {

namespace {

vd::Connection& banco() {
  auto& c = contexto().conexao;
  if (!c) throw std::runtime_error("Nenhuma conexão com o banco de dados");
  return *c;
}

std::function<Liberacao(const QString&, const QString&)>& dialogoSupervisor() {
  static std::function<Liberacao(const QString&, const QString&)> d;
  return d;
}

Liberacao dialogoPadrao(const QString& codigo, const QString& titulo) {
  Liberacao r;
  const auto usuarios = banco().select(QStringLiteral("SELECT DISTINCT LOG_USUARIO FROM LOG ORDER BY LOG_USUARIO"));
  vd::SuiteDialog d;
  d.setWindowTitle(titulo);
  d.setFixedSize(300, 130);
  auto* lu = new QLabel(QStringLiteral("Usuário"), &d);
  lu->setGeometry(10, 12, 80, 20);
  auto* usuario = new QComboBox(&d);
  usuario->setObjectName(QStringLiteral("VEnt_Usuario"));
  usuario->setEditable(true);
  usuario->lineEdit()->setObjectName(QStringLiteral("VEnt_Usuario"));
  for (const auto& row : usuarios.rows) usuario->addItem(row.value(0).toString());
  usuario->setCurrentIndex(-1);
  usuario->setGeometry(90, 10, 200, 24);
  auto* ls = new QLabel(QStringLiteral("Senha"), &d);
  ls->setGeometry(10, 46, 80, 20);
  auto* senha = new QLineEdit(&d);
  senha->setObjectName(QStringLiteral("VEnt_Senha"));
  senha->setMaxLength(10);
  senha->setEchoMode(QLineEdit::Password);
  senha->setGeometry(90, 44, 200, 24);
  auto* sair = new QPushButton(QStringLiteral("Sair"), &d);
  sair->setObjectName(QStringLiteral("Sair"));
  sair->setGeometry(110, 90, 75, 25);
  d.setDialogText(QStringLiteral("Usuário\nSenha"));
  QObject::connect(sair, &QPushButton::clicked, &d, [&] {
    vd::runGuarded([&] {
      r = {};
      const QString u = usuario->currentText();
      const auto linhas = banco().select(
          QStringLiteral("SELECT LOG_SENHA, LOG_NIVEL FROM LOG WHERE LOG_USUARIO = :USUARIO"), {{"USUARIO", u}});
      if (linhas.rows.isEmpty()) {
        MensagemSistema(QStringLiteral("Usuário não Cadastrado."));
        usuario->setFocus();
        return;
      }
      // Every row of the user carries the same password; the first non-empty one decides.
      QString guardada;
      for (const auto& row : linhas.rows)
        if (!row.value(0).toString().isEmpty()) {
          guardada = row.value(0).toString();
          break;
        }
      if (guardada.isEmpty() || EmbaralhaTexto(guardada) != senha->text()) {
        MensagemSistema(QStringLiteral("Senha Incorreta."));
        senha->setFocus();
        return;
      }
      if (!codigo.trimmed().isEmpty() && TemPermissao(u, codigo)) {
        r.Liberado = true;
        r.UsuarioSupervisor = u;
      }
      d.done(vd::mrOk);
    });
  });
  vd::dialogHost().exec(d);
  return r;
}

}  // namespace

bool ParametroIgual(const QString& codigo, const QString& valor) {
  const QVariant v = banco().selectValue(QStringLiteral("SELECT PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = :CODIGO"),
                                         {{"CODIGO", codigo}});
  return v.isValid() && !v.isNull() && v.toString() == valor;
}

QString LeParametroG(const QString& codigo) {
  const QVariant v = banco().selectValue(QStringLiteral("SELECT PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = :CODIGO"),
                                         {{"CODIGO", codigo}});
  return v.isNull() ? QString() : v.toString();
}

QVariant LeParametro(const QString& codigo) {
  const auto rs = banco().select(QStringLiteral("SELECT PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = :CODIGO"),
                                 {{"CODIGO", codigo}});
  if (rs.rows.isEmpty()) return QString();
  return rs.rows.first().value(0);
}

namespace {
int decimaisPreco() {
  const QVariant v = banco().selectValue(QStringLiteral("SELECT MASCVALORPRO FROM INF_CLIENTE"));
  return v.isNull() ? 0 : static_cast<int>(v.toDouble());
}
}  // namespace

QString MascaraDecimaisPreco() {
  const int n = decimaisPreco();
  return n > 0 ? QString(n, u'0') : QString();
}

double ArredondaPrecoMascara(double preco) {
  switch (decimaisPreco()) {
    case 2:
      return vd::roundDecimalText(preco, 2);
    case 3:
    case 4:
      return vd::roundDecimalText(preco, 3);
    default:
      return preco;  // no rule for other masks: the price stays as it is
  }
}

bool TemPermissao(const QString& usuario, const QString& codigo) {
  return !banco()
              .select(QStringLiteral("SELECT LOG_USUARIO FROM LOG WHERE LOG_USUARIO = :USUARIO AND LOG_NIVEL = :NIVEL"),
                      {{"USUARIO", usuario}, {"NIVEL", codigo}})
              .rows.isEmpty();
}

Liberacao PedeSenhaSupervisor(const QString& codigoPermissao, const QString& titulo) {
  vd::inputGate().unblock();
  if (dialogoSupervisor()) return dialogoSupervisor()(codigoPermissao, titulo);
  return dialogoPadrao(codigoPermissao, titulo);
}

void DefineDialogoSupervisor(std::function<Liberacao(const QString&, const QString&)> dialogo) {
  dialogoSupervisor() = std::move(dialogo);
}

QString VerificaPermissaoSupervisor(const QString& codigo, const QString& textoRecusa, const QString& titulo) {
  const QString usuario = contexto().UsuarioLogado;
  if (TemPermissao(usuario, codigo)) return usuario;
  const Liberacao l = PedeSenhaSupervisor(codigo, titulo);
  if (!l.Liberado || l.UsuarioSupervisor.trimmed().isEmpty()) {
    vd::messageBox(textoRecusa, QStringLiteral("Venda Balcão"), vd::BoxIcon::Error);
    vd::abortSilently();
  }
  return l.UsuarioSupervisor;
}

void ExigePermissao(const QString& codigo) {
  if (TemPermissao(contexto().UsuarioLogado, codigo)) return;
  MensagemSistema(QStringLiteral("Operação Bloqueada."));
  vd::abortSilently();
}

vd::Connection& ValidaConexaoFB(const std::shared_ptr<vd::Connection>& conexao, const QString& nome) {
  if (!conexao) {
    MensagemSistema(QStringLiteral("A conexão com o banco de dados através do objeto \"") + nome +
                    QStringLiteral("\" está fechada, não será possível continuar!"));
    vd::abortSilently();
  }
  return *conexao;
}

bool ExisteTabelaFB(const QString& tabela) {
  return !banco()
              .select(QStringLiteral(
                          "SELECT RDB$FIELD_NAME AS COLUNA FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME =:TABELA"),
                      {{"TABELA", tabela}})
              .rows.isEmpty();
}

QString IncluiBarraFinal(const QString& pasta) {
  return pasta.endsWith(u'\\') ? pasta : pasta + u'\\';
}

QString CaminhoBancoDados(const QStringList& linhasAlias, const QString& tipoBanco, const QString& caminhoApp,
                          const QString& atual, const std::function<bool(const QString&)>& existe) {
  auto existePasta = [&](const QString& p) { return existe ? existe(p) : QDir(vd::mapWindowsPath(p)).exists(); };
  if (tipoBanco == kBancoFirebird && !caminhoApp.isEmpty()) {
    if (existePasta(caminhoApp)) return IncluiBarraFinal(caminhoApp);
    MensagemSistema(
        QStringLiteral("Não foi possível encontrar o diretório do servidor de aplicativos, por favor verifique as "
                       "configurações no Util!"));
    return atual;
  }
  if (linhasAlias.isEmpty()) throw std::runtime_error("Alias do banco de dados sem parâmetros");
  const QString L = linhasAlias.first();
  if (L.startsWith(QStringLiteral("PATH"))) return L.mid(5);
  if (L.size() < 24) return atual;
  const QString S = L.mid(12, L.size() - 24);
  if (S.startsWith(QStringLiteral("localhost"))) return S.mid(10);
  QString primeiro = QStringLiteral("\\\\"), segundo = QStringLiteral("\\\\");
  int doisPontos = 0;
  for (QChar c : S) {
    if (c == u':') {
      ++doisPontos;
      if (doisPontos % 2 == 1) primeiro += u'\\';
      continue;
    }
    primeiro += c;
    if (doisPontos % 2 == 0) segundo += c;
  }
  if (existePasta(primeiro)) return primeiro;
  if (existePasta(segundo)) return segundo;
  MensagemSistema(
      QStringLiteral("Não foi possível encontrar o Diretório do arquivo VENDRINO.FDB nas configurações do BDE!"));
  return atual;
}

QString CaminhoServidorArquivo(const QString& nomeArquivo, const QStringList& linhasAlias) {
  const Contexto& c = contexto();
  QString pasta = CaminhoBancoDados(linhasAlias, c.TipoBancoDados, c.CaminhoApp);
  if (!pasta.endsWith(u'\\')) pasta += u'\\';
  return pasta + nomeArquivo;
}

}  // namespace funcoes
