/*
 * Compares the SAT series and its type between the server's database and the point of sale's own
 * one, and retypes the local rows when the types differ. ValidaServidor fills a TNorvikPdvSAT,
 * whose constructor tries both connections, then runs three checks in order and, on a type
 * mismatch, pcdAtualizarSerieSAT. MensagemErro is the shared signal: text after a failed step,
 * empty after one that ran. TipoServidor and TipoPdv carry the last check's findings into the
 * update.
 */
#include "shared/pdvoffline.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>
#include <stdexcept>

#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "platform/data/connection.h"
#include "platform/ui/dialogs.h"
#include "shared/connfiles.h"

namespace funcoes {

namespace {

const QString kQuebra = QStringLiteral("\r\n");
const QString kTitulo = QStringLiteral("VENDRINO");

QString linhas(const QStringList& l) {
  return l.join(kQuebra);
}

// Changes only the closing sentence: origem 1 says that the sale cannot be made, other values that
// the application will be closed. The closing itself is not done here.
QString cauda(int origem) {
  return origem == 1 ? QStringLiteral("Não será possível efetuar venda. Tente novamente após a correção acima.")
                     : QStringLiteral(
                           "O aplicativo VENDRINO - Venda Balcão será finalizado, tente novamente após a correção "
                           "acima.");
}

QStringList mensagemConfiguracao() {
  return {QStringLiteral("Atenção!"), QStringLiteral("Validar o preenchimento dos campos abaixo: "),
          QStringLiteral("[Nome do Computador Servidor] / [Caminho do Banco de Dados do Servidor] / [Usuário] / "
                         "[Senha]."),
          QStringLiteral("Preenchimentos obrigatório para configuração atual (SAT/ PDV-OFFLine).")};
}

const QString kCadastroSAT = QStringLiteral(
    "Entre no aplicativo VENDRINO - Comércio (Retaguarda), acesse o menu: Cadastro--> Empresa--> Paleta: SAT. ");

void caixa(const QString& texto) {
  vd::messageBox(texto, kTitulo, vd::BoxIcon::Error);
}

// Takes pointers so that the list does not copy the texts. Blanks alone count as empty.
bool algumVazio(std::initializer_list<const QString*> valores) {
  for (const QString* v : valores)
    if (v->trimmed().isEmpty()) return true;
  return false;
}

QString falhaConexao(const QString& motivo) {
  return linhas({QStringLiteral("Atenção!"), QStringLiteral("Houve um erro ao tentar conexão com o Servidor."),
                 QStringLiteral("Com a seguinte mensagem: ") + motivo});
}

QString textoErro(const std::exception& e) {
  // A database error has its own message text, used in preference to what().
  if (const auto* db = dynamic_cast<const vd::DbError*>(&e)) return db->message();
  return QString::fromUtf8(e.what());
}

}  // namespace

bool TNorvikPdvOffLine::ExistePastaDescarga(const QString& Pasta) {
  // No folder at all answers true, so a caller that needs a real folder must test for the empty
  // text itself, as ValidaServidor does.
  if (Pasta.trimmed().isEmpty()) return true;
  // "D:\Dados" is looked up as "D:\Dados\DescargaPDV", mapped to a local path. A plain file of
  // that name does not count.
  return QFileInfo(vd::mapWindowsPath(Pasta + QStringLiteral("\\DescargaPDV"))).isDir();
}

bool TNorvikPdvOffLine::ValidaServidor(const QString& Empresa, const QString& PastaDados, const QString& NomeServidor,
                                       const QString& CaminhoBanco, const QString& UsuarioBanco,
                                       const QString& SenhaBanco, const QString& SerieSAT, const QString& Modulo,
                                       const QString& Usuario, const QString& Maquina, const QString& UsuarioMaquina,
                                       int Origem) {
  // Without a data folder, or without DescargaPDV in it, there is nothing to check and the sale
  // may go on. This comes before the field test, so such an installation is never asked to fill in
  // the server fields.
  if (!ExistePastaDescarga(PastaDados) || PastaDados.trimmed().isEmpty()) return true;
  if (algumVazio({&CaminhoBanco, &NomeServidor, &UsuarioBanco, &SenhaBanco})) {
    caixa(linhas(mensagemConfiguracao() +
                 QStringList{QStringLiteral("Entre no aplicativo EcfSetup.exe, Paleta--> Balcão, dentro dela acessar "
                                            "a Paleta: PDV, efetue o preenchimento dos campos."),
                             cauda(Origem)}));
    return false;
  }

  // A server or database that does not open does not stop the constructor; the failure surfaces in
  // the first check that uses it. An unusable local connection entry does throw, and that
  // exception passes through to the caller.
  TNorvikPdvSAT sat(CaminhoBanco, NomeServidor, UsuarioBanco, SenhaBanco);
  // The checks bind Empresa and SerieSAT, and the audit row takes the remaining names, so these
  // must be set before the first check.
  sat.PastaDados = PastaDados;
  sat.Empresa = Empresa;
  sat.SerieSAT = SerieSAT;
  sat.Usuario = Usuario;
  sat.Modulo = Modulo;
  sat.Maquina = Maquina;
  sat.UsuarioMaquina = UsuarioMaquina;

  // A check that could not run (its own failure text) lets the point of sale work; only an answer
  // from the server refuses it.
  bool resultado = true;
  // Must run right after the check that failed, because the next check overwrites MensagemErro.
  auto recusa = [&](const QString& mensagem) {
    if (!sat.MensagemErro.trimmed().isEmpty()) {
      caixa(sat.MensagemErro.trimmed());
    } else {
      resultado = false;
      caixa(mensagem);
    }
  };
  // From general to specific: no series for the company, then this series missing, then its type
  // differing. Each check runs only when the one before it passed, so the operator gets the text
  // of the first problem.
  if (!sat.fncValidaNFSerieSatServer()) {
    recusa(linhas({QStringLiteral("Atenção!"),
                   QStringLiteral("Não há Série do CF-e-SAT cadastrada no servidor. ") + kCadastroSAT +
                       QStringLiteral("Cadastre as séries dos equipamentos."),
                   cauda(Origem)}));
  } else if (!sat.fncValidaTipoSerieSatServer()) {
    recusa(linhas({QStringLiteral("Atenção!"),
                   QStringLiteral("Série do equipamento CF-e-SAT: ") + SerieSAT +
                       QStringLiteral(", não está cadastrada no servidor. ") + kCadastroSAT +
                       QStringLiteral("Cadastre a série do equipamento."),
                   cauda(Origem)}));
  } else if (!sat.fncValidaTipoSerieSatServerEPdv()) {
    // A differing type does not refuse the sale: resultado stays true here, even when the
    // correction fails and its error is shown.
    if (!sat.MensagemErro.trimmed().isEmpty()) {
      caixa(sat.MensagemErro.trimmed());
    } else {
      caixa(linhas({QStringLiteral("Atenção!"),
                    QStringLiteral("Tipo vinculado a série do equipamento CF-e-SAT: ") + SerieSAT +
                        QStringLiteral(", está diferente da série cadastrada no servidor. "),
                    QStringLiteral("A correção será feita automaticamente, mas isso pode demorar um pouco.")}));
      sat.pcdAtualizarSerieSAT();
      if (!sat.MensagemErro.trimmed().isEmpty()) caixa(sat.MensagemErro.trimmed());
    }
  }
  return resultado;
}

bool TNorvikPdvOffLine::TestaConexaoServidor(const QString& NomeServidor, const QString& CaminhoBanco,
                                             const QString& UsuarioBanco, const QString& SenhaBanco) {
  if (algumVazio({&CaminhoBanco, &NomeServidor, &UsuarioBanco, &SenhaBanco})) {
    caixa(linhas(mensagemConfiguracao()));
    return false;
  }
  TNorvikPdvSAT sat(CaminhoBanco, NomeServidor, UsuarioBanco, SenhaBanco);
  // The constructor has already tried the server, but its local attempt came afterwards and
  // replaced MensagemErro. Connecting again makes both the answer and the text those of the
  // server.
  if (!sat.fncConectaServidor()) {
    caixa(sat.MensagemErro);
    return false;
  }
  return true;
}

TNorvikPdvSAT::TNorvikPdvSAT(const QString& CaminhoBanco, const QString& NomeServidor, const QString& UsuarioBanco,
                             const QString& SenhaBanco)
    : CaminhoBanco(CaminhoBanco), NomeServidor(NomeServidor), UsuarioBanco(UsuarioBanco), SenhaBanco(SenhaBanco) {
  // The server goes first, so after construction MensagemErro speaks of the local attempt only. A
  // server failure is still kept in falhaServidor, from which servidor() raises it.
  fncConectaServidor();
  pcdConectaBancoLocal();
}

TNorvikPdvSAT::~TNorvikPdvSAT() = default;

bool TNorvikPdvSAT::fncConectaServidor() {
  // Dropped first, so that a failed attempt leaves null and not the previous connection, which the
  // return value would take for success.
  ConexaoServidor.reset();
  vd::FirebirdParams p;
  // Firebird's host:path form: "srv" and "C:\dados\loja.fdb" give "srv:C:\dados\loja.fdb".
  p.database = NomeServidor + u':' + CaminhoBanco;
  p.user = UsuarioBanco;
  p.password = SenhaBanco;
  try {
    ConexaoServidor = vd::openFirebird(p);
    MensagemErro.clear();
    falhaServidor.clear();
  } catch (const std::exception& e) {
    falhaServidor = textoErro(e);
    MensagemErro = falhaConexao(falhaServidor);
  }
  return ConexaoServidor != nullptr;
}

void TNorvikPdvSAT::pcdConectaBancoLocal() {
  namespace cf = vd::connfiles;
  ConexaoLocal.reset();
  const QString pasta = vd::programFolder();
  // The point of sale's own database is the [VENDRINO] connection; the file's other connections (the
  // banks' database) are not it.
  const auto conexao = cf::readDbxConnections(pasta, QLatin1String(cf::kDbxMain));
  // A missing entry or an empty database path throws, and as the constructor calls this, no object
  // is built. A database that merely fails to open is recorded in falhaLocal instead.
  if (!conexao || conexao->database.isEmpty())
    throw std::runtime_error(
        QStringLiteral("Não foi possível ler a conexão [VENDRINO] do arquivo %1 em %2.")
            .arg(QLatin1String(cf::kDbxConnections), QDir::toNativeSeparators(pasta))
            .toStdString());
  vd::FirebirdParams p;
  p.database = cf::databaseLocation(conexao->database, pasta);
  p.user = conexao->user;
  p.password = conexao->password;
  try {
    ConexaoLocal = vd::openFirebird(p);
    MensagemErro.clear();
    falhaLocal.clear();
  } catch (const std::exception& e) {
    falhaLocal = textoErro(e);
    MensagemErro = falhaConexao(falhaLocal);
  }
}

vd::Connection& TNorvikPdvSAT::servidor() {
  // Raises the stored connection failure at the moment of use. Inside verifica it becomes
  // MensagemErro, so a check on a closed server reads as "could not run" and not as a negative
  // answer.
  if (!ConexaoServidor) throw vd::DbError(vd::DbErrorCode::Connection, falhaServidor);
  return *ConexaoServidor;
}

vd::Connection& TNorvikPdvSAT::local() {
  // Same rule as servidor(), with the failure kept from the local attempt.
  if (!ConexaoLocal) throw vd::DbError(vd::DbErrorCode::Connection, falhaLocal);
  return *ConexaoLocal;
}

void TNorvikPdvSAT::falhaVerificacao(const char* rotina, const std::exception& e) {
  MensagemErro = linhas({QStringLiteral("Atenção!"),
                         QStringLiteral("Houve um erro na classe interna: (uFuncoesPDVoffline), procedimento: ") +
                             QLatin1String(rotina) + QStringLiteral(". "),
                         QStringLiteral("Com a seguinte mensagem: ") + textoErro(e)});
}

namespace {

// COUNT gives a row even when nothing matches, so the checks can compare the number with 0.
// Appending kDaSerie also requires binding SERIE.
const QString kContaSeries = QStringLiteral("SELECT COUNT(*) AS TOTAL FROM NFSERIESAT WHERE NFSS_EMPRESA=:EMPRESA");
const QString kDaSerie = QStringLiteral(" AND NFSS_SERIESAT=:SERIE");
const QString kTipoDaSerie =
    QStringLiteral("SELECT NFSS_TIPO FROM NFSERIESAT WHERE NFSS_EMPRESA=:EMPRESA AND NFSS_SERIESAT=:SERIE");

QString primeiroTipo(vd::Connection& c, const vd::Params& p) {
  const vd::ResultSet r = c.select(kTipoDaSerie, p);
  // A missing row and a null type both come back as the empty text.
  return r.rows.isEmpty() ? QString() : r.rows.front().value(0).toString();
}

}  // namespace

// Runs a query and sets the two signals its callers combine. False with an empty MensagemErro is a
// real "no"; false with a text means that the query failed. The text is therefore cleared after
// every query that ran, whatever it answered.
bool TNorvikPdvSAT::verifica(const char* rotina, const std::function<bool()>& consulta) {
  try {
    const bool ok = consulta();
    MensagemErro.clear();
    return ok;
  } catch (const std::exception& e) {
    falhaVerificacao(rotina, e);
    return false;
  }
}

bool TNorvikPdvSAT::fncValidaNFSerieSatServer() {
  return verifica("fncValidaNFSerieSatServer",
                  [&] { return servidor().selectValue(kContaSeries, {{"EMPRESA", Empresa}}).toLongLong() > 0; });
}

bool TNorvikPdvSAT::fncValidaTipoSerieSatServer() {
  return verifica("fncValidaTipoSerieSatServer", [&] {
    return servidor().selectValue(kContaSeries + kDaSerie, {{"EMPRESA", Empresa}, {"SERIE", SerieSAT}}).toLongLong() >
           0;
  });
}

bool TNorvikPdvSAT::fncValidaTipoSerieSatServerEPdv() {
  return verifica("fncValidaTipoSerieSatServerEPdv", [&] {
    const vd::Params p{{"EMPRESA", Empresa}, {"SERIE", SerieSAT}};
    // Both types stay in the members because pcdAtualizarSerieSAT uses them as the new and the old
    // type. A series missing from the local database gives an empty TipoPdv, which differs from a
    // type filled in on the server.
    TipoServidor = primeiroTipo(servidor(), p);
    TipoPdv = primeiroTipo(local(), p);
    return TipoPdv == TipoServidor;
  });
}

// Needs TipoServidor and TipoPdv from a preceding fncValidaTipoSerieSatServerEPdv. It returns
// nothing: the outcome is read from MensagemErro, empty on success.
void TNorvikPdvSAT::pcdAtualizarSerieSAT() {
  struct Tabela {
    const char *nome, *empresa, *tipo;
  };
  // Each row names a table with its own company and type columns. These names go into the SQL
  // text, as identifiers cannot be bound as parameters, so they must stay constants.
  static const Tabela kTabelas[] = {{"NFSERIESAT", "NFSS_EMPRESA", "NFSS_TIPO"},
                                    {"NFISCAL", "NF_EMPRESA", "NF_TIPO"},
                                    {"NFITENS", "NFI_EMPRESA", "NFI_TIPO"},
                                    {"NFVENCS", "NFV_EMPRESA", "NFV_TIPO"},
                                    {"NFISCALTOTAIS", "NFT_EMPRESA", "NFT_TIPO"},
                                    {"NFISCALTOTAISITENS", "NFTI_EMPRESA", "NFTI_TIPO"}};
  // Scale of the progress bar. Six tables take two steps each, 1 to 12, then come 13 for the audit
  // row and 14 for the commit. A seventh table would reach 14 and collide with those fixed steps.
  constexpr int kMaximo = 15;
  pcdCriaJanelaProcessamento();
  try {
    // Taken inside the try so that a local database that did not open ends in MensagemErro like
    // any other failure.
    vd::Connection& c = local();
    const vd::Params tipos{{"TIPONOVO", TipoServidor}, {"EMPRESA", Empresa}, {"TIPOANTIVO", TipoPdv}};
    pcdAtualizaProgresso(QStringLiteral("Atualizando Iniciando..."), kMaximo, 0);
    // The invoices, their series and the audit row change together: a retyping that stops half-way
    // would leave invoices of the old type behind a series already retyped, which no later check finds.
    vd::Transaction t(c);
    int posicao = 1;
    for (const Tabela& tab : kTabelas) {
      const QString nome = QLatin1String(tab.nome);
      pcdAtualizaProgresso(posicao == 1 ? QStringLiteral("Atualizando NFSERIESAT...")
                                        : QStringLiteral("Atualizando ") + nome,
                           kMaximo, posicao);
      // %3 is used twice, for the column set and the column tested: NFISCAL gives "UPDATE NFISCAL
      // SET NF_TIPO=:TIPONOVO WHERE NF_EMPRESA=:EMPRESA AND NF_TIPO=:TIPOANTIVO". Rows are chosen
      // by company and old type, not by series.
      c.execSQL(QStringLiteral("UPDATE %1 SET %3=:TIPONOVO WHERE %2=:EMPRESA AND %3=:TIPOANTIVO")
                    .arg(nome, QLatin1String(tab.empresa), QLatin1String(tab.tipo)),
                tipos);
      pcdAtualizaProgresso(QStringLiteral("Finalizando ") + nome + QStringLiteral("..."), kMaximo, posicao + 1);
      posicao += 2;
    }
    pcdAtualizaProgresso(QStringLiteral("Gerando Log das modificações..."), kMaximo, 13);
    // A blank user leaves the LOG_USUARIO column out of the INSERT instead of storing an empty
    // text.
    const bool comUsuario = !Usuario.trimmed().isEmpty();
    // Read once, so date and time belong to the same instant even around midnight.
    const QDateTime agora = vd::clock().now();
    // The names are cut to fixed lengths before binding: a module "Venda Balcão" is logged as
    // "Venda Balc", its first 10 characters.
    vd::Params log{{"EMPRESA", Empresa},
                   {"DATA", agora.date()},
                   {"HORA", agora.time()},
                   {"OBSERVACAO", QStringLiteral("Modificação do tipo: ") + TipoPdv +
                                      QStringLiteral(" dos CF-e-SAT para: ") + TipoServidor +
                                      QStringLiteral(", devida a divergência de tipos entre o PDV e o Servidor")},
                   {"MODULO", Modulo.left(10)},
                   {"MAQUINA", Maquina.left(20)},
                   {"USUARIOMAQUINA", UsuarioMaquina.left(30)}};
    // Bound only when the statement below contains :USUARIO; both depend on comUsuario and must
    // change together.
    if (comUsuario) log.set(QStringLiteral("USUARIO"), Usuario.left(15));
    // %1 and %2 add the user's column and its value at the same position in both lists. GEN_ID is
    // not undone by a rollback in Firebird, so a failed update can leave a gap in LOG_CODIGO.
    c.execSQL(QStringLiteral("INSERT INTO LOGOPERACAO (LOG_EMPRESA, LOG_CODIGO, LOG_DATA, LOG_HORA, %1"
                             "LOG_OBSERVACAO, LOG_MODULO, LOG_MAQUINA, LOG_USUARIOMAQUINA) "
                             "VALUES (:EMPRESA, GEN_ID(GN_LOGOPERACAO, 1), :DATA, :HORA, %2"
                             ":OBSERVACAO, :MODULO, :MAQUINA, :USUARIOMAQUINA)")
                  .arg(comUsuario ? QStringLiteral("LOG_USUARIO, ") : QString(),
                       comUsuario ? QStringLiteral(":USUARIO, ") : QString()),
              log);
    pcdAtualizaProgresso(QStringLiteral("Finalizando"), kMaximo, 14);
    // The retyped rows and the audit row become permanent only here; an exception on an earlier
    // step skips it and goes to the catch.
    t.commit();
    pcdAtualizaProgresso(QStringLiteral("Finalizado"), kMaximo, 0);
    MensagemErro.clear();
  } catch (const std::exception& e) {
    falhaVerificacao("pcdAtualizarSerieSAT", e);
  }
  // Outside the try, so the window closes after success and after a caught failure alike.
  JanelaProcessamento.reset();
}

void TNorvikPdvSAT::pcdCriaJanelaProcessamento() {
  auto janela = std::make_unique<QWidget>(nullptr, Qt::Dialog);
  janela->setWindowTitle(QStringLiteral("VENDRINO - Sistemas Comerciais - Processamento"));
  janela->setFixedSize(380, 70);
  // The layout, label and bar have the window as parent, so destroying the window frees them.
  auto* layout = new QVBoxLayout(janela.get());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* rotulo = new QLabel(QStringLiteral("Aguarde..."), janela.get());
  rotulo->setFixedHeight(19);
  rotulo->setWordWrap(true);
  rotulo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QFont fonte = rotulo->font();
  fonte.setBold(true);
  fonte.setPointSize(12);
  rotulo->setFont(fonte);
  layout->addWidget(rotulo);
  layout->addWidget(new QProgressBar(janela.get()), 1);
  // Centres the window when there is a screen: on 1920x1080 the centres are (959, 539) and (189,
  // 34), which places the corner at (770, 505).
  if (const QScreen* tela = QGuiApplication::primaryScreen())
    janela->move(tela->geometry().center() - janela->rect().center());
  // The member owns the window from here on; resetting it closes and destroys it.
  JanelaProcessamento = std::move(janela);
  vd::dialogHost().showModeless(*JanelaProcessamento);
  // The update does not return to the event loop while it works, so events are processed by hand
  // for the window to be painted. The pause after it keeps "Aguarde..." on screen for one second
  // before the first change.
  vd::dialogHost().processEvents();
  vd::sleeper().sleepMs(1000);
}

void TNorvikPdvSAT::pcdAtualizaProgresso(const QString& Texto, int Maximo, int Posicao) {
  // Without a window there is nothing to show, and the update can go on.
  if (!JanelaProcessamento) return;
  // The widgets are found by type, so any label added to the window would receive this text too.
  for (QLabel* l : JanelaProcessamento->findChildren<QLabel*>()) l->setText(Texto);
  for (QProgressBar* b : JanelaProcessamento->findChildren<QProgressBar*>()) {
    // The maximum goes first because QProgressBar ignores a value outside its current range.
    b->setMaximum(Maximo);
    b->setValue(Posicao);
  }
  vd::dialogHost().processEvents();
}

}  // namespace funcoes
