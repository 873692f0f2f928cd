/*
 * Resolves where and in which version a fiscal service is called, and gives the document layer its
 * file saving, logging, error and e-mail routines. An address is looked up in an INI table by
 * section and versioned key, then the version is settled by the schema files found on disk. The
 * table and the schema list are loaded on first use and kept in the object, so Inicializar must
 * have created the configuration before any lookup. Failures go through LevantarErro, where a log
 * handler may take the error over instead of having it thrown.
 */
#include "nfe/document/ws/orbedfe.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "nfe/document/signing/dfeutil.h"
#include "platform/core/paths.h"

namespace vd::nfe {

QString VersaoTexto(double v) {
  return QString::number(v, 'f', 2);
}

bool NomeArquivoSeguro(const QString& nome) {
  static const QRegularExpression ok(QStringLiteral("^[A-Za-z0-9_.-]+$"));
  // A dot is an allowed character, so a name such as "a..xml" matches the pattern and is refused
  // by the last test alone.
  return !nome.isEmpty() && ok.match(nome).hasMatch() && !nome.contains(QLatin1String(".."));
}

// Accepts a comma or a point: "3,10" and "3.10" both give 3.1. Text that is no number gives 0,
// which the version searches skip because they take only values above 0.
static double numeroFlex(const QString& s) {
  bool ok = false;
  QString t = s.trimmed();
  t.replace(u',', u'.');
  const double v = t.toDouble(&ok);
  return ok ? v : 0;
}

// ---- TabelaIni ---------------------------------------------------------------------------------

void TabelaIni::Carregar(const QStringList& linhas) {
  secoes_.clear();
  Secao* atual = nullptr;
  for (const QString& bruta : linhas) {
    const QString l = bruta.trimmed();
    if (l.isEmpty() || l.startsWith(u';')) continue;
    if (l.startsWith(u'[') && l.endsWith(u']')) {
      const QString nome = l.mid(1, l.size() - 2).trimmed();
      // A section header that appears again, in any case, continues the first one, so its keys are
      // added there instead of making a second section.
      atual = const_cast<Secao*>(Achar(nome));
      if (!atual) {
        secoes_.append({nome, {}});
        // Appending may move the list's storage, so the pointer is taken anew after each append
        // and an older one is not used again.
        atual = &secoes_.last();
      }
      continue;
    }
    const qsizetype eq = l.indexOf(u'=');
    // Drops keys that come before the first section, lines without "=" and lines with an empty
    // key. Only the first "=" splits, so "x=a?b=c" gives key "x" and value "a?b=c".
    if (!atual || eq <= 0) continue;
    atual->valores.append({l.left(eq).trimmed(), l.mid(eq + 1).trimmed()});
  }
}

const TabelaIni::Secao* TabelaIni::Achar(const QString& nome) const {
  for (const Secao& s : secoes_)
    if (s.nome.compare(nome, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

bool TabelaIni::SecaoExiste(const QString& secao) const {
  return Achar(secao) != nullptr;
}

// The first of duplicate keys wins. A section that does not exist, an absent key and an empty
// value all give an empty string, so callers that must tell them apart also ask SecaoExiste.
QString TabelaIni::Ler(const QString& secao, const QString& chave) const {
  if (const Secao* s = Achar(secao))
    for (const auto& v : s->valores)
      if (v.first.compare(chave, Qt::CaseInsensitive) == 0) return v.second;
  return {};
}

QStringList TabelaIni::Chaves(const QString& secao) const {
  QStringList r;
  if (const Secao* s = Achar(secao))
    for (const auto& v : s->valores) r << v.first;
  return r;
}

// ---- TOrbeDFe ----------------------------------------------------------------------------------

TOrbeDFe::TOrbeDFe() : ssl_(std::make_unique<TDFeSSL>()) {}

TOrbeDFe::~TOrbeDFe() = default;

// Creates the configuration first and then copies its certificate, proxy and library settings into
// the SSL facade. It is a copy of the moment: this code does not carry a setting changed later in
// the configuration over to ssl_.
void TOrbeDFe::Inicializar() {
  configuracoes_ = CriarConfiguracoes();
  configuracoes_->Criar();
  TConfiguracoes& c = *configuracoes_;
  ssl_->SetArquivoPFX(c.Certificados().ArquivoPFX());
  ssl_->SetDadosPFX(c.Certificados().DadosPFX());
  ssl_->NamespaceLayout = NamespaceLayout();
  ssl_->SetNumeroSerie(c.Certificados().NumeroSerie());
  ssl_->SetSenha(c.Certificados().Senha());
  ssl_->ProxyHost = c.WebServices().ProxyHost();
  ssl_->ProxyPass = c.WebServices().ProxyPass();
  ssl_->ProxyPort = c.WebServices().ProxyPort();
  ssl_->ProxyUser = c.WebServices().ProxyUser();
  ssl_->TimeOut = c.WebServices().TimeOut();
  ssl_->SetSSLLib(c.GeralBase().SSLLib());
  // Makes the next lookup parse the services table again from the new configuration.
  tabelaCarregada_ = false;
}

void TOrbeDFe::CarregarTabelaServicos(bool somenteSeNecessario) {
  if (somenteSeNecessario && tabelaCarregada_) return;
  TWebServicesConf& ws = configuracoes_->WebServices();
  // Text already in Params is used as it stands; LerServicos is called only when Params is blank.
  // A forced load therefore parses the table again but does not call LerServicos while Params has
  // content.
  if (ws.Params.join(QString()).trimmed().isEmpty()) ws.LerServicos();
  tabelaServicos_.Carregar(ws.Params);
  tabelaCarregada_ = true;
}

// versao goes in as the version wanted and comes out as the one found. Asking for 3.10 where the
// section has "X_2.00", "X_3.00" and "X_4.00" picks "X_3.00" and returns 3.00. If no versioned key
// fits, the plain key "X" is read and versao becomes 0, which is also how a service without
// versions is asked for.
QString TOrbeDFe::LerServicoSecao(const QString& secao, const QString& servico, double& versao) {
  CarregarTabelaServicos(true);
  if (!tabelaServicos_.SecaoExiste(secao)) return {};
  QString chave = servico + u'_' + VersaoTexto(versao);
  double achada = tabelaServicos_.Ler(secao, chave).isEmpty() ? 0 : versao;
  if (achada == 0) {
    const QString prefixo = servico + u'_';
    for (const QString& k : tabelaServicos_.Chaves(secao)) {
      if (!k.startsWith(prefixo, Qt::CaseSensitive)) continue;
      const double v = numeroFlex(k.mid(prefixo.size()));
      // Keeps the highest version not above the one wanted; the small tolerance absorbs rounding
      // between a version read from text and one computed elsewhere.
      if (v > achada && v <= versao + 1e-9) {
        achada = v;
        chave = k;
      }
    }
  }
  versao = achada;
  return achada > 0 ? tabelaServicos_.Ler(secao, chave) : tabelaServicos_.Ler(secao, servico);
}

void TOrbeDFe::ObterServicoParams(const QString& prefixo, const QString& lugar, TdfeTipoAmbiente amb,
                                  const QString& servico, double& versao, QString& url) {
  const QString sufixo = amb == taProducao ? QStringLiteral("P") : QStringLiteral("H");
  // Prefix NFCe, place SVC-RS and a test environment give the section "NFCe_SVC-RS_H".
  const QString secao = prefixo + u'_' + lugar + u'_' + sufixo;
  double v = versao;
  url = LerServicoSecao(secao, servico, v);
  if (url.isEmpty() && tabelaServicos_.SecaoExiste(secao)) {
    // A section without the service may name another one under "Usar". That value is a complete
    // section name, suffix included, and is followed one step only: a "Usar" in the second section
    // is not read.
    const QString usar = tabelaServicos_.Ler(secao, QStringLiteral("Usar"));
    if (!usar.isEmpty()) {
      // The failed lookup may have set v to 0, so the second one starts again from the version
      // wanted.
      v = versao;
      url = LerServicoSecao(usar, servico, v);
    }
  }
  // The message is written in the version of the schema that validates it, whatever the address's
  // table entry says: an authority that still lists an old address answers the current message there,
  // and a service whose schema stayed at an older layout (the registry query) needs that layout.
  const QString schema = NomeSchemaServico(servico);
  if (!schema.isEmpty()) {
    // The schema search starts from the version the caller asked for, not from the table's. When
    // no schema file fits, vs comes back as 0 and the table's version stands.
    double vs = versao;
    CaminhoSchema(schema, vs);
    if (vs > 0) v = vs;
  }
  versao = v;
}

double TOrbeDFe::LerVersaoServico(const QString& prefixo, const QString& uf, TdfeTipoAmbiente amb,
                                  const QString& servico, double versao) {
  QString url;
  ObterServicoParams(prefixo, uf, amb, servico, versao, url);
  return versao;
}

QString TOrbeDFe::LerURLServico(const QString& prefixo, const QString& uf, TdfeTipoAmbiente amb, const QString& servico,
                                double versao) {
  QString url;
  ObterServicoParams(prefixo, uf, amb, servico, versao, url);
  return url;
}

// Returns the path of the schema and sets versao to the version found: the exact file name first,
// else the highest version below it. Asked for 3.10 with only "x_v2.00.xsd" and "x_v3.00.xsd"
// present, it gives the latter and 3.00. A versao of 0 asks for the name without a version, and an
// empty result leaves versao at 0.
QString TOrbeDFe::CaminhoSchema(const QString& nomeSchema, double& versao) {
  if (nomeSchema.isEmpty()) return {};
  const QString pasta = configuracoes_->ArquivosBase().PathSchemas();
  // The list is read once per folder: a folder changed later is listed anew, never answered from the old one.
  if (schemas_.isEmpty() || pastaSchemas_ != pasta) {
    pastaSchemas_ = pasta;
    schemas_ = QDir(pasta).entryList({QStringLiteral("*.xsd")}, QDir::Files);
    if (schemas_.isEmpty())
      throw EOrbeDFeException(QStringLiteral("Nenhum arquivo de Schema encontrado na pasta: \r\n") + pasta);
    std::sort(schemas_.begin(), schemas_.end());
  }
  const QString alvo = versao != 0 ? nomeSchema + QStringLiteral("_v") + VersaoTexto(versao) + QStringLiteral(".xsd")
                                   : nomeSchema + QStringLiteral(".xsd");
  QString achado;
  double achada = 0;
  for (const QString& s : schemas_)
    if (s.compare(alvo, Qt::CaseInsensitive) == 0) {
      achado = s;
      achada = versao;
    }
  if (achado.isEmpty() && versao > 0) {
    const QString prefixo = nomeSchema + QStringLiteral("_v");
    for (const QString& s : schemas_) {
      // The 4 is the length of ".xsd"; cutting prefix and extension from "x_v3.10.xsd" leaves
      // "3.10" for the number.
      if (!s.startsWith(prefixo, Qt::CaseSensitive) || s.size() < prefixo.size() + 4) continue;
      const double v = numeroFlex(s.mid(prefixo.size(), s.size() - prefixo.size() - 4));
      if (v > achada && v <= versao + 1e-9) {
        achada = v;
        achado = s;
      }
    }
  }
  versao = achada;
  // Folder and name are joined without a separator, so the configured schema folder has to end
  // with one.
  return achado.isEmpty() ? QString() : pasta + achado;
}

bool TOrbeDFe::GravarArquivo(const QString& nomeArquivo, const QString& conteudo, const QString& pasta) {
  try {
    // Names and folders from the settings may be written the Windows way (C:\NFe\x.xml).
    const auto local = [](const QString& s) {
      return s.contains(u'\\') || (s.size() > 1 && s[1] == u':') ? vd::mapWindowsPath(s) : s;
    };
    const QString nome = local(nomeArquivo);
    const QFileInfo fi(nome);
    if (fi.fileName().isEmpty()) throw EOrbeDFeException(QStringLiteral("Nome de arquivo não informado"));
    // A folder inside the name wins over the pasta argument, and the configured save folder is
    // used only when neither gives one.
    QString dir = nome.contains(u'/') ? fi.path() : local(pasta);
    if (dir.isEmpty()) dir = configuracoes_->ArquivosBase().PathSalvar();
    if (!dir.endsWith(u'/')) dir += u'/';
    QString texto = conteudo;
    texto.remove(QStringLiteral("<-><->"));
    if (!texto.left(50).toLower().contains(QLatin1String("encoding=\"utf-8\""))) {
      // The file is written in UTF-8: a declaration of another encoding (or of none) is replaced,
      // never left behind the new one, which would make the file unreadable as XML.
      qsizetype inicio = 0;
      while (inicio < texto.size() && texto[inicio].isSpace()) ++inicio;
      if (texto.mid(inicio, 5) == QLatin1String("<?xml")) {
        const qsizetype fim = texto.indexOf(QLatin1String("?>"), inicio);
        if (fim >= 0) texto.remove(0, fim + 2);
      }
      texto = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + texto;
    }
    if (!OrbeDFeUtil::CriarPastaPrivada(dir))
      throw EOrbeDFeException(QStringLiteral("Não foi possível criar a pasta ") + dir);
    // The documents hold customers' CPF and addresses: readable by the installation's own user only.
    vd::writeFileAtomic(dir + fi.fileName(), texto.toUtf8(), vd::FileAccess::Owner);
    return true;
  } catch (const std::exception& e) {
    // Failures of the block above, the exceptions it throws itself included, end here. The result
    // is false only when the log handler treats the error; otherwise LevantarErro throws and
    // nothing is returned.
    LevantarErro(QStringLiteral("Erro ao salvar."), &e);
    return false;
  }
}

void TOrbeDFe::RegistrarLog(const QString& msg, bool& tratado) {
  tratado = false;
  if (!msg.isEmpty() && OnGerarLog) OnGerarLog(msg, tratado);
}

// Logs the message and throws it, unless OnGerarLog sets tratado; then it returns and the caller's
// next statement runs. Without a handler it throws. Callers must therefore not assume that the
// code after it is out of reach.
void TOrbeDFe::LevantarErro(const QString& msg, const std::exception* e) {
  QString texto = msg;
  if (e) {
    const auto* d = dynamic_cast<const EOrbeDFeException*>(e);
    texto += QStringLiteral("\r\n") + (d ? d->Message() : QString::fromLocal8Bit(e->what()));
  }
  bool tratado = false;
  RegistrarLog(QStringLiteral("ERRO: ") + texto, tratado);
  if (!tratado) throw EOrbeDFeException(texto);
}

void TOrbeDFe::EnviarPorEmail(const QString& para, const QString& assunto, const QStringList& mensagem,
                              const QStringList& copias, const QStringList& anexos, const QByteArray* documento,
                              const QString& nomeDocumento) {
  TOrbeMail* const mail = MAIL.get();
  if (!mail) throw EOrbeDFeException(QStringLiteral("Componente OrbeMail não associado"));
  mail->Limpar();
  // One semicolon anywhere makes it the only separator: "a; b, c" gives the two recipients "a" and
  // "b, c".
  const QChar sep = para.contains(u';') ? u';' : u',';
  QString atual;
  bool aspas = false;
  auto fechar = [&] {
    const QString t = atual.trimmed();
    if (!t.isEmpty()) mail->AdicionarDestinatario(t);
    atual.clear();
  };
  for (QChar c : para) {
    // Quotes are dropped but protect a separator inside them: with a comma as separator, the text
    // "A, B" <x>, <y> gives A, B <x> and <y>.
    if (c == u'"')
      aspas = !aspas;
    else if (c == sep && !aspas)
      fechar();
    else
      atual += c;
  }
  // The last address has no separator after it, so it is added here; blank pieces are skipped.
  fechar();
  mail->DefinirAssunto(assunto);
  if (!mensagem.isEmpty()) {
    const QString corpo = mensagem.join(QStringLiteral("\r\n"));
    // The body goes out twice, as HTML and as plain text made by stripping the tags. An empty
    // message sets no body.
    QString semTags = corpo;
    semTags.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    mail->DefinirCorpo(corpo, semTags);
  }
  mail->LimparAnexos();
  if (documento) mail->AnexarDados(*documento, nomeDocumento);
  for (const QString& a : anexos) mail->AnexarArquivo(a);
  for (const QString& c : copias) mail->AdicionarCopia(c);
  mail->Enviar();
}

}  // namespace vd::nfe
