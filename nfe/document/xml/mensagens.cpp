/*
 * Writes the request messages for the tax authority's services and reads the replies into holder
 * objects. Each GerarXML fills its Gerador from the root tag to the closing one and returns
 * whether the alert list is empty. A reply's LerXML takes the text from its own Leitor, which must
 * be set beforehand, cuts out groups level by level and reads the fields of the current one. The
 * reply readers go through lerTransacional, which turns an exception into false, except
 * TRetDistDFeInt, which lets it reach the caller.
 */
#include "nfe/document/xml/mensagens.h"

#include <QRegularExpression>
#include <algorithm>

#include "nfe/document/xml/nfens.h"

namespace vd::nfe {

namespace {
QString S(const char* s) {
  return QString::fromUtf8(s);
}
const QString kInvalido = QStringLiteral("Conteúdo inválido");
const QString kAmbiente = QStringLiteral("Identificação do Ambiente");
const QString kServico = QStringLiteral("Descrição do serviço");

// Gives the inside of the opening tag, without brackets; the caller closes it later with a slash
// and the bare name.
QString raiz(const char* nome, const QString& versao) {
  // The version comes from the caller's settings: escaped like any attribute value.
  return S(nome) + QStringLiteral(" xmlns=\"") + QLatin1String(kNamespaceNFe) + QStringLiteral("\" versao=\"") +
         PrepararTextoXML(false, versao, false, false) + u'"';
}

// Field readers over one TLeitor.
struct R {
  // Being a reference, it makes each read use the group the reader holds at that moment. After a
  // failed grupo() that group is empty, so texts come back blank, numbers 0 and dates empty until
  // another group is taken.
  TLeitor& l;
  QString texto(const char* t) const { return l.LerCampo(tdcTexto, S(t)).toString(); }
  int inteiro(const char* t) const { return static_cast<int>(l.LerCampo(tdcInteiro, S(t)).toInt()); }
  TDateTime dh(const char* t) const { return l.LerCampo(tdcDataHora, S(t)).toDateTime(); }
  TDateTime data(const char* t) const { return l.LerCampo(tdcData, S(t)).toDateTime(); }
  double dec(const char* t) const { return l.LerCampo(tdcDecimal2, S(t)).toDouble(); }
  TdfeTipoAmbiente amb() const {
    bool ok = false;
    return StrToTpAmb(ok, texto("tpAmb"));
  }
  // A found group includes its tags, so empty text means not found. Callers count item up from 1
  // and stop at the first miss; deeper levels can be read in between because each level has its
  // own cursor.
  bool grupo(int nivel, const char* t, int item = 1) const {
    return !l.ExtrairGrupo(nivel, S(t), QString(), item).isEmpty();
  }
  QString cnpjCpf() const { return l.LerCampoCNPJCPF(); }
};

// The fields every reply of the authority opens with.
template <class H>
void lerSituacao(const R& r, H& h) {
  // Expects the reply's root group to be current. The first cStat and xMotivo in it are taken, so
  // those of a nested protocol do not count as long as the reply's own stand before them.
  h.versao = h.Leitor.LerAtributo(S("versao"));
  h.tpAmb = r.amb();
  h.verAplic = r.texto("verAplic");
  h.cStat = r.inteiro("cStat");
  h.xMotivo = r.texto("xMotivo");
}

// A taxpayer's CNPJ field with its check: a wrong number is reported, still written as given.
void gerarCNPJ(TGerador& g, const char* id, const QString& cnpj) {
  g.GerarCampo(tdcTexto, S(id), S("CNPJ"), 14, 14, 1, cnpj, S("CNPJ(MF)"));
  if (!ValidarCNPJ(cnpj)) g.AdicionarAlerta(S(id), S("CNPJ"), S("CNPJ(MF)"), kInvalido);
}

// Reads into a fresh holder and keeps it only when the whole text was read: a reading never
// appends to an earlier one and a failed one leaves the holder as it was.
template <class T, class F>
bool lerTransacional(T& self, F corpo) {
  // What corpo does not set ends up at T's default and not at its earlier value; a field that must
  // survive a new reading has to be copied in, as TRetInutNFe does with Id.
  T novo;
  novo.Leitor.setArquivo(self.Leitor.Arquivo());
  bool ok = false;
  try {
    ok = corpo(novo);
  } catch (const std::exception&) {
    // One malformed date is enough to get here and discard the whole reading.
    ok = false;
  }
  if (ok) {
    const QString arquivo = self.Leitor.Arquivo();
    self = novo;
    self.Leitor.setArquivo(arquivo);
  }
  return ok;
}

// Restores lost leading zeros: 13 digits padded to 14 gain one. Blank text stays blank, so an
// absent number does not become a row of zeros, and longer text is not cut.
QString zerosEsquerda(const QString& s, int n) {
  QString t = s.trimmed();
  if (!t.isEmpty() && t.size() < n) t = QString(n - t.size(), u'0') + t;
  return t;
}
}  // namespace

// ---- query requests ----
bool TConsStatServ::GerarXML() {
  // Starts a new message; otherwise a second call would append to the text of the first.
  Gerador.ArquivoFormatoXML.clear();
  Gerador.GerarGrupo(raiz("consStatServ", Versao));
  Gerador.GerarCampo(tdcTexto, S("FP03"), S("tpAmb"), 1, 1, 1, TpAmbToStr(tpAmb), kAmbiente);
  Gerador.GerarCampo(tdcInteiro, S("FP04"), S("cUF"), 2, 2, 1, cUF, S("Código do UF (Unidade da Federação)"));
  Gerador.GerarCampo(tdcTexto, S("FP05"), S("xServ"), 6, 6, 1, S("STATUS"), kServico);
  Gerador.GerarGrupo(S("/consStatServ"));
  return Gerador.ListaDeAlertas.isEmpty();
}

bool TConsSitNFe::GerarXML() {
  Gerador.ArquivoFormatoXML.clear();
  Gerador.GerarGrupo(raiz("consSitNFe", Versao));
  Gerador.GerarCampo(tdcTexto, S("EP03"), S("tpAmb"), 1, 1, 1, TpAmbToStr(tpAmb), kAmbiente);
  Gerador.GerarCampo(tdcTexto, S("EP04"), S("xServ"), 9, 9, 1, S("CONSULTAR"), kServico);
  Gerador.GerarCampo(tdcDigitos, S("EP05"), S("chNFe"), 44, 44, 1, chNFe, S("Chave da NFe"));
  Gerador.GerarGrupo(S("/consSitNFe"));
  return Gerador.ListaDeAlertas.isEmpty();
}

bool TConsReciNFe::GerarXML() {
  Gerador.ArquivoFormatoXML.clear();
  Gerador.GerarGrupo(raiz("consReciNFe", Versao));
  Gerador.GerarCampo(tdcTexto, S("BP03"), S("tpAmb"), 1, 1, 1, TpAmbToStr(tpAmb), kAmbiente);
  Gerador.GerarCampo(tdcDigitos, S("BP04"), S("nRec"), 15, 15, 1, nRec, S("Numero do recibo"));
  Gerador.GerarGrupo(S("/consReciNFe"));
  return Gerador.ListaDeAlertas.isEmpty();
}

bool TConsCad::GerarXML() {
  Gerador.ArquivoFormatoXML.clear();
  Gerador.GerarGrupo(raiz("ConsCad", Versao));
  Gerador.GerarGrupo(S("infCons"));
  Gerador.GerarCampo(tdcTexto, S("GP04"), S("xServ"), 8, 8, 1, S("CONS-CAD"), kServico);
  Gerador.GerarCampo(tdcTexto, S("GP05"), S("UF"), 2, 2, 1, UF, S("Sigla da UF"));
  // Only one identification goes out: IE comes before CNPJ, and CNPJ before CPF. With all three
  // empty, infCons holds just xServ and UF.
  if (!IE.isEmpty())
    Gerador.GerarCampo(tdcTexto, S("GP06"), S("IE"), 2, 14, 1, IE, S("Inscrição Estadual"));
  else if (!CNPJ.isEmpty())
    Gerador.GerarCampoCNPJCPF(S("GP07"), S("CNPJ"), CNPJ, 1, true);
  else if (!CPF.isEmpty())
    Gerador.GerarCampoCNPJCPF(S("GP08"), S("CPF"), CPF, 1, true);
  Gerador.GerarGrupo(S("/infCons"));
  Gerador.GerarGrupo(S("/ConsCad"));
  return Gerador.ListaDeAlertas.isEmpty();
}

bool TRetConsStatServ::LerXML() {
  return lerTransacional(*this, [](TRetConsStatServ& h) {
    R r{h.Leitor};
    if (!r.grupo(1, "retConsStatServ")) return false;
    lerSituacao(r, h);
    h.cUF = r.inteiro("cUF");
    h.dhRecbto = r.dh("dhRecbto");
    h.tMed = r.inteiro("tMed");
    h.dhRetorno = r.dh("dhRetorno");
    h.xObs = r.texto("xObs");
    return true;
  });
}

// ---- voiding ----
bool TinutNFe::GerarXML() {
  const QString cnpj = SomenteDigitos(CNPJ);
  // Pads with zeros to tam digits; a longer number keeps its first tam digits, so the width is the
  // same for every value.
  auto n = [](qint64 v, int tam) {
    QString s = QString::number(v);
    return s.size() < tam ? QString(tam - s.size(), u'0') + s : s.left(tam);
  };
  // With a 14-digit CNPJ this makes 2 + 2 + 2 + 14 + 2 + 3 + 9 + 9 = 43 characters. The other
  // parts have fixed widths, so the check for fewer than 43 below reacts to a short CNPJ. Series 1
  // becomes 001, and number 10 becomes 000000010.
  id_ = QStringLiteral("ID") + n(cUF, 2) + n(ano, 4).right(2) + cnpj + n(modelo, 2) + n(serie, 3) + n(nNFIni, 9) +
        n(nNFFin, 9);
  Gerador.ArquivoFormatoXML.clear();
  Gerador.GerarGrupo(raiz("inutNFe", Versao));
  Gerador.GerarGrupo(QStringLiteral("infInut Id=\"") + id_ + u'"');
  if (id_.size() < 43) Gerador.AdicionarAlerta(S("DP04"), S("ID"), QString(), S("ID de inutilização inválido"));
  Gerador.GerarCampo(tdcTexto, S("DP05"), S("tpAmb"), 1, 1, 1, TpAmbToStr(tpAmb), kAmbiente);
  Gerador.GerarCampo(tdcTexto, S("DP06"), S("xServ"), 10, 10, 1, S("INUTILIZAR"), kServico);
  Gerador.GerarCampo(tdcInteiro, S("DP07"), S("cUF"), 2, 2, 1, cUF, S("Código do UF (Unidade da Federação)"));
  if (!ValidarCodigoUF(cUF))
    Gerador.AdicionarAlerta(S("DP07"), S("cUF"), S("Código do UF (Unidade da Federação)"), kInvalido);
  // Changes the member itself: 2014 becomes 14, and a second call leaves 14 alone. The identifier
  // is the same from either form, as it uses the last two digits.
  if (ano > 2000) ano -= 2000;
  Gerador.GerarCampo(tdcInteiro, S("DP08"), S("ano"), 2, 2, 1, ano, S("Ano"));
  gerarCNPJ(Gerador, "DP09", cnpj);
  Gerador.GerarCampo(tdcInteiro, S("DP10"), S("mod"), 2, 2, 1, modelo, S("Modelo"));
  Gerador.GerarCampo(tdcInteiro, S("DP11"), S("serie"), 1, 3, 1, serie, S("Série do Documento Fiscal"));
  Gerador.GerarCampo(tdcInteiro, S("DP12"), S("nNFIni"), 1, 9, 1, nNFIni, S("Numero inicial"));
  Gerador.GerarCampo(tdcInteiro, S("DP13"), S("nNFFin"), 1, 9, 1, nNFFin, S("Numero final"));
  if (nNFFin < nNFIni)
    Gerador.AdicionarAlerta(S("DP13"), S("nNFFin"), S("Numero final"),
                            S("O numero final não pode ser menor que o inicial"));
  Gerador.GerarCampo(tdcTexto, S("CP14"), S("xJust"), 15, 255, 1, PrepararTextoXML(true, xJust, true, true),
                     S("Justificativa"), false);
  Gerador.GerarGrupo(S("/infInut"));
  Gerador.GerarGrupo(S("/inutNFe"));
  return Gerador.ListaDeAlertas.isEmpty();
}

bool TinutNFe::LerXML(const QString& texto) {
  TRetInutNFe t;
  t.Leitor.setArquivo(texto);
  bool ok = t.LerXML();
  QString versao = RetInutNFe.versao;
  TLeitor leitor = RetInutNFe.Leitor;
  // Taken over even when the reading failed, in which case the other fields go back to their
  // defaults. The version and the reader are put back, so versao keeps its value from before the
  // call and not the one in the reply.
  RetInutNFe = t;
  RetInutNFe.versao = versao;
  RetInutNFe.Leitor = leitor;
  return ok;
}

bool TRetInutNFe::LerXML() {
  // Saved because the lambda fills a fresh holder. This Id stays unless the text also holds the
  // request group inutNFe, whose Id attribute then replaces it.
  const QString idAnterior = Id;
  return lerTransacional(*this, [&idAnterior](TRetInutNFe& h) {
    R r{h.Leitor};
    h.Id = idAnterior;
    if (r.grupo(1, "inutNFe")) h.Id = h.Leitor.LerAtributo(S("Id"));
    if (!r.grupo(1, "retInutNFe") && !r.grupo(1, "infInut")) return false;
    lerSituacao(r, h);
    h.cUF = r.inteiro("cUF");
    h.ano = r.inteiro("ano");
    h.CNPJ = r.texto("CNPJ");
    h.Modelo = r.inteiro("mod");
    h.Serie = r.inteiro("serie");
    h.nNFIni = r.inteiro("nNFIni");
    h.nNFFin = r.inteiro("nNFFin");
    h.dhRecbto = r.dh("dhRecbto");
    h.nProt = r.texto("nProt");
    // Read last because it changes the current group. It takes the first infInut of the whole
    // text, which is the request's when request and reply stand together in that order.
    if (r.grupo(1, "infInut")) h.xJust = r.texto("xJust");
    return true;
  });
}

// ---- batch submission and receipt ----
bool TretEnvNFe::LerXML() {
  return lerTransacional(*this, [](TretEnvNFe& h) {
    R r{h.Leitor};
    if (!r.grupo(1, "retEnviNFe")) return false;
    lerSituacao(r, h);
    h.cUF = r.inteiro("cUF");
    h.infRec.nRec = r.texto("nRec");
    h.infRec.dhRecbto = r.dh("dhRecbto");
    h.infRec.tMed = r.inteiro("tMed");
    return true;
  });
}

bool TRetConsReciNFe::LerXML() {
  return lerTransacional(*this, [](TRetConsReciNFe& h) {
    R r{h.Leitor};
    if (!r.grupo(1, "retConsReciNFe")) return false;
    lerSituacao(r, h);
    h.nRec = r.texto("nRec");
    h.cUF = r.inteiro("cUF");
    h.cMsg = r.inteiro("cMsg");
    h.xMsg = r.texto("xMsg");
    // Protocols are read just for status 104; with another one ProtNFe stays empty, whatever the
    // text holds.
    if (h.cStat == 104) {
      for (int n = 1; r.grupo(1, "protNFe", n); ++n) {
        auto& p = h.ProtNFe.Add();
        // Kept before infProt replaces the current group. The level 1 cursor is not touched by the
        // level 2 extraction, so protocol n + 1 is found one skip further on.
        p.XMLprotNFe = h.Leitor.Grupo();
        if (r.grupo(2, "infProt")) LerInfProt(h.Leitor, p);
      }
    }
    return true;
  });
}

// ---- situation ----
bool TRetConsSitNFe::LerXML() {
  return lerTransacional(*this, [](TRetConsSitNFe& h) {
    R r{h.Leitor};
    if (!r.grupo(1, "retConsSitNFe")) return false;
    lerSituacao(r, h);
    h.nRec = r.texto("nRec");
    h.cUF = r.inteiro("cUF");
    h.dhRecbto = r.dh("dhRecbto");
    h.chNfe = r.texto("chNFe");
    static const int comProtocolo[] = {100, 101, 104, 110, 150, 151, 155, 301, 302};
    if (std::find(std::begin(comProtocolo), std::end(comProtocolo), h.cStat) != std::end(comProtocolo) &&
        r.grupo(1, "protNFe")) {
      h.XMLprotNFe = h.Leitor.Grupo();
      if (r.grupo(2, "infProt")) LerInfProt(h.Leitor, h.protNFe);
    }
    h.retCancNFe.cStat = 0;
    // These three statuses lead to the cancellation fields if infCanc exists; otherwise the 0 set
    // above shows that none was read.
    if ((h.cStat == 101 || h.cStat == 151 || h.cStat == 155) && r.grupo(1, "infCanc")) {
      h.retCancNFe.tpAmb = r.amb();
      h.retCancNFe.verAplic = r.texto("verAplic");
      h.retCancNFe.cStat = r.inteiro("cStat");
      h.retCancNFe.xMotivo = r.texto("xMotivo");
      h.retCancNFe.cUF = r.inteiro("cUF");
      h.retCancNFe.chNFE = r.texto("chNFe");
      h.retCancNFe.dhRecbto = r.dh("dhRecbto");
      h.retCancNFe.nProt = r.texto("nProt");
    }
    h.procEventoNFe.Clear();
    for (int n = 1; r.grupo(1, "procEventoNFe", n); ++n) {
      auto& ev = h.procEventoNFe.Add().RetEventoNFe;
      // Each event gets a reader of its own with just that event's text, so reading it leaves the
      // groups and cursors of h.Leitor alone and the loop can ask for the next one.
      ev.Leitor.setArquivo(h.Leitor.Grupo());
      ev.XML = h.Leitor.Grupo();
      ev.LerXML();  // an event that cannot be read stays with what it has
    }
    return true;
  });
}

// ---- registry ----
bool TRetConsCad::LerXML() {
  return lerTransacional(*this, [](TRetConsCad& h) {
    R r{h.Leitor};
    // Makes the whole text the current group, as LerAtributo searches only there; versao is then
    // the first one anywhere in the text, before the search narrows to infCons.
    h.Leitor.setGrupo(h.Leitor.Arquivo());
    h.versao = h.Leitor.LerAtributo(S("versao"));
    if (!r.grupo(1, "infCons")) return false;
    h.CNPJ = zerosEsquerda(r.texto("CNPJ"), 14);
    h.CPF = zerosEsquerda(r.texto("CPF"), 11);
    h.verAplic = r.texto("verAplic");
    h.xMotivo = r.texto("xMotivo");
    h.UF = r.texto("UF");
    h.IE = r.texto("IE");
    h.cStat = r.inteiro("cStat");
    h.dhCons = r.dh("dhCons");
    h.cUF = r.inteiro("cUF");
    // Level 2 keeps the search inside the infCons stored at level 1. The header fields must be
    // read before this loop, since each extraction replaces the current group.
    for (int n = 1; r.grupo(2, "infCad", n); ++n) {
      auto& c = h.InfCad.Add();
      c.CNPJ = zerosEsquerda(r.texto("CNPJ"), 14);
      c.CPF = zerosEsquerda(r.texto("CPF"), 11);
      c.IE = r.texto("IE");
      c.UF = r.texto("UF");
      c.cSit = r.inteiro("cSit");
      c.indCredNFe = r.inteiro("indCredNFe");
      c.indCredCTe = r.inteiro("indCredCTe");
      c.xNome = r.texto("xNome");
      c.xFant = r.texto("xFant");
      c.xRegApur = r.texto("xRegApur");
      c.CNAE = r.inteiro("CNAE");
      c.dIniAtiv = r.data("dIniAtiv");
      c.dUltSit = r.data("dUltSit");
      c.dBaixa = r.data("dBaixa");
      c.IEUnica = r.texto("IEUnica");
      c.IEAtual = r.texto("IEAtual");
      c.xLgr = r.texto("xLgr");
      c.nro = r.texto("nro");
      c.xCpl = r.texto("xCpl");
      c.xBairro = r.texto("xBairro");
      c.cMun = r.inteiro("cMun");
      c.xMun = r.texto("xMun");
      c.CEP = r.inteiro("CEP");
    }
    // After a successful reading the list has at least one entry, blank when no infCad was found,
    // so Count() alone does not tell whether a taxpayer came back.
    if (h.InfCad.Count() == 0) h.InfCad.Add();
    return true;
  });
}

// ---- documents addressed to the taxpayer ----
bool TConsNFeDest::GerarXML() {
  Gerador.ArquivoFormatoXML.clear();
  const QString cnpj = SomenteDigitos(CNPJ);
  Gerador.GerarGrupo(raiz("consNFeDest", Versao));
  Gerador.GerarCampo(tdcTexto, S("IP03"), S("tpAmb"), 1, 1, 1, TpAmbToStr(tpAmb), kAmbiente);
  Gerador.GerarCampo(tdcTexto, S("IP04"), S("xServ"), 18, 18, 1, S("CONSULTAR NFE DEST"), kServico);
  gerarCNPJ(Gerador, "IP05", cnpj);
  Gerador.GerarCampo(tdcTexto, S("IP06"), S("indNFe"), 1, 1, 1, IndNFeToStr(indNFe), S("Indicador de NF-e consultada"));
  Gerador.GerarCampo(tdcTexto, S("IP07"), S("indEmi"), 1, 1, 1, IndEmiToStr(indEmi), S("Indicador do Emissor da NF-e"));
  Gerador.GerarCampo(tdcTexto, S("IP08"), S("ultNSU"), 1, 15, 1, ultNSU.isEmpty() ? S("0") : ultNSU,
                     S("Último NSU recebido pela Empresa"));
  Gerador.GerarGrupo(S("/consNFeDest"));
  return Gerador.ListaDeAlertas.isEmpty();
}

bool TRetConsNFeDest::LerXML() {
  return lerTransacional(*this, [](TRetConsNFeDest& h) {
    R r{h.Leitor};
    // Set before the root is looked for, yet kept only on success, as a false return discards this
    // holder.
    h.XML = h.Leitor.Arquivo();
    if (!r.grupo(1, "retConsNFeDest")) return false;
    bool ok = false;
    lerSituacao(r, h);
    h.dhResp = r.dh("dhResp");
    h.indCont = StrToIndCont(ok, r.texto("indCont"));
    h.ultNSU = r.texto("ultNSU");
    // Fills a resNFe or a resCanc from the current group, so it must run right after that group is
    // extracted. NSU is an attribute of the summary's tag, the rest are fields.
    auto resumo = [&](TresNFeDest& s) {
      s.NSU = h.Leitor.LerAtributo(S("NSU"));
      s.chNFe = r.texto("chNFe");
      s.CNPJCPF = r.cnpjCpf();
      s.xNome = r.texto("xNome");
      s.IE = r.texto("IE");
      s.dEmi = r.data("dEmi");
      s.tpNF = StrToTpNF(ok, r.texto("tpNF"));
      s.vNF = r.dec("vNF");
      s.digVal = r.texto("digVal");
      s.dhRecbto = r.dh("dhRecbto");
      s.cSitNFe = StrToCSitNFe(ok, r.texto("cSitNFe"));
      s.cSitConf = StrToCSitConf(ok, r.texto("cSitConf"));
    };
    // The item name ret also begins the root's name. The extraction checks the character after the
    // name, so retConsNFeDest is not taken for an item.
    for (int n = 1; r.grupo(2, "ret", n); ++n) {
      auto& item = h.ret.Add();
      if (r.grupo(3, "resNFe")) resumo(item.resNFe);
      if (r.grupo(3, "resCanc")) resumo(item.resCanc);
      if (r.grupo(3, "resCCe")) {
        TresCCe& c = item.resCCe;
        c.NSU = h.Leitor.LerAtributo(S("NSU"));
        c.chNFe = r.texto("chNFe");
        c.dhEvento = r.dh("dhEvento");
        c.tpEvento = StrToTpEvento(ok, r.texto("tpEvento"));
        c.nSeqEvento = r.inteiro("nSeqEvento");
        c.descEvento = r.texto("descEvento");
        c.xCorrecao = r.texto("xCorrecao");
        c.tpNF = StrToTpNF(ok, r.texto("tpNF"));
        c.dhRecbto = r.dh("dhRecbto");
      }
    }
    if (h.ret.Count() == 0) h.ret.Add();
    return true;
  });
}

// ---- download ----
bool TDownloadNFe::GerarXML() {
  Gerador.ArquivoFormatoXML.clear();
  const QString cnpj = SomenteDigitos(CNPJ);
  Gerador.GerarGrupo(raiz("downloadNFe", Versao));
  Gerador.GerarCampo(tdcTexto, S("JP03"), S("tpAmb"), 1, 1, 1, TpAmbToStr(tpAmb), kAmbiente);
  Gerador.GerarCampo(tdcTexto, S("JP04"), S("xServ"), 12, 12, 1, S("DOWNLOAD NFE"), kServico);
  gerarCNPJ(Gerador, "JP05", cnpj);
  for (const auto& c : Chaves) Gerador.GerarCampo(tdcTexto, S("JP06"), S("chNFe"), 44, 44, 1, c.chNFe);
  // Too many keys, or none, adds an alert and so makes the result false; the keys are written all
  // the same.
  if (Chaves.Count() > 10)
    Gerador.AdicionarAlerta(S("JP06"), S("chNFe"), S("Numero do item"),
                            S("Número de ocorrências maior que o máximo permitido - Máximo 10"));
  if (Chaves.Count() == 0)
    Gerador.AdicionarAlerta(S("JP06"), S("chNFe"), S("Numero do item"),
                            S("Número de ocorrências menor que o mínimo permitido - Mínimo 1"));
  Gerador.GerarGrupo(S("/downloadNFe"));
  return Gerador.ListaDeAlertas.isEmpty();
}

namespace {
// Wraps the dhEmi text in a one-field group so that LerCampo converts it. A malformed value throws
// there; a blank one comes back as an empty date and throws here, so one delivered document
// without dhEmi fails the whole download reply.
TDateTime dhEmiDoTexto(const QString& doc) {
  QString t = ExtrairEntre(doc, S("<dhEmi>"), S("</dhEmi"));
  TLeitor l;
  l.setGrupo(S("<x>") + t + S("</x>"));
  TDateTime d = l.LerCampo(tdcDataHora, S("x")).toDateTime();
  if (d.isEmpty()) throw EConvertError(S("'") + t + S("' is not a valid date and time"));
  return d;
}

QString unpack(const QString& texto, const QString& ini, const QString& fim,
               qint64 limite = kTamanhoMaximoDescompactado) {
  return QString::fromUtf8(DescompactarBase64Gzip(ExtrairEntre(texto, ini, fim), limite));
}
}  // namespace

bool TRetDownloadNFe::LerXML() {
  return lerTransacional(*this, [](TRetDownloadNFe& h) {
    R r{h.Leitor};
    h.XML = h.Leitor.Arquivo();
    if (!r.grupo(1, "retDownloadNFe")) return false;
    lerSituacao(r, h);
    h.dhResp = r.dh("dhResp");
    for (int n = 1; r.grupo(2, "retNFe", n); ++n) {
      auto& item = h.retNFe.Add();
      // A copy of this item, needed because extracting procNFeGrupoZip below replaces the current
      // group while the later searches still work on the whole item.
      const QString g = h.Leitor.Grupo();
      item.chNFe = r.texto("chNFe");
      item.cStat = r.inteiro("cStat");
      item.xMotivo = r.texto("xMotivo");
      // Three forms of delivery are tried in turn: the document packed whole, the plain document,
      // and note and protocol packed apart. A later form that is found overwrites dhEmi and
      // procNFe of an earlier one.
      if (g.contains(S("procNFeZip"))) {
        item.NFeZip = unpack(g, S("<procNFeZip>"), S("</procNFeZip"));
        item.dhEmi = dhEmiDoTexto(item.NFeZip);
        item.procNFe = item.NFeZip;
      }
      // The space or '>' after the name keeps procNFeZip from matching; the prefix NS2 and any
      // letter case are accepted.
      static const QRegularExpression abre(S("<(?:NS2:)?procNFe[ >]"), QRegularExpression::CaseInsensitiveOption);
      auto m = abre.match(g);
      if (m.hasMatch()) {
        item.dhEmi = dhEmiDoTexto(g);
        int ini = g.indexOf(u'>', m.capturedStart()) + 1;
        static const QRegularExpression fecha(S("</(?:NS2:)?procNFe>"), QRegularExpression::CaseInsensitiveOption);
        auto f = fecha.match(g, ini);
        item.procNFe = f.hasMatch() ? g.mid(ini, f.capturedStart() - ini) : g.mid(ini);
      }
      if (r.grupo(3, "procNFeGrupoZip")) {
        item.NFeZip = unpack(g, S("<NFeZip>"), S("</NFeZip"));
        item.dhEmi = dhEmiDoTexto(item.NFeZip);
        item.ProtNFeZip = unpack(g, S("<protNFeZip>"), S("</protNFeZip"));
        // The end mark is a quote followed by '>', so further attributes such as Id may come along
        // after the version; the first four characters are the version itself, as in 3.10.
        QString versao = ExtrairEntre(item.NFeZip, S("versao=\""), S("\">")).left(4);
        // Joins both parts into one nfeProc. The start mark for the protocol lacks its '>', so the
        // attributes of protNFe are copied along with its content.
        item.procNFe = S("<nfeProc versao=\"") + versao + S("\" xmlns=\"") + QLatin1String(kNamespaceNFe) + S("\">") +
                       item.NFeZip + S("<protNFe") + ExtrairEntre(item.ProtNFeZip, S("<protNFe"), S("</protNFe>")) +
                       S("</protNFe></nfeProc>");
      }
      h.Leitor.ExtrairGrupo(1, S("retDownloadNFe"));
    }
    return true;
  });
}

// ---- NFC-e security code ----
bool TAdmCSCNFCe::GerarXML() {
  Gerador.ArquivoFormatoXML.clear();
  Gerador.GerarGrupo(raiz("admCscNFCe", Versao));
  Gerador.GerarCampo(tdcTexto, S("AP03"), S("tpAmb"), 1, 1, 1, TpAmbToStr(tpAmb), kAmbiente);
  Gerador.GerarCampo(tdcTexto, S("AP04"), S("indOp"), 1, 1, 1, IndOpToStr(indOP), S("Indicador de Operação"));
  Gerador.GerarCampo(tdcTexto, S("AP05"), S("raizCNPJ"), 8, 8, 1, raizCNPJ, S("Raiz do CNPJ"));
  // dadosCsc goes out only for a revocation; other operations send just the environment, the
  // operation and raizCNPJ.
  if (indOP == ioRevogaCSC) {
    Gerador.GerarGrupo(S("dadosCsc"));
    Gerador.GerarCampo(tdcTexto, S("AP07"), S("idCsc"), 6, 6, 1, IntToStrZero(idCsc, 6), S("Identificador do CSC"));
    Gerador.GerarCampo(tdcTexto, S("AP08"), S("codigoCsc"), 16, 16, 1, codigoCsc, S("Código do CSC"));
    Gerador.GerarGrupo(S("/dadosCsc"));
  }
  Gerador.GerarGrupo(S("/admCscNFCe"));
  return Gerador.ListaDeAlertas.isEmpty();
}

bool TRetAdmCSCNFCe::LerXML() {
  return lerTransacional(*this, [](TRetAdmCSCNFCe& h) {
    R r{h.Leitor};
    if (!r.grupo(1, "retAdmCscNFCe")) return false;
    bool ok = false;
    h.versao = h.Leitor.LerAtributo(S("versao"));
    h.tpAmb = r.amb();
    h.indOP = StrToIndOp(ok, r.texto("indOp"));
    h.cStat = r.inteiro("cStat");
    h.xMotivo = r.texto("xMotivo");
    for (int n = 1; r.grupo(2, "dadosCsc", n); ++n) {
      auto& d = h.dadosCsc.Add();
      d.idCsc = r.inteiro("idCsc");
      d.codigoCsc = r.texto("codigoCsc");
    }
    if (h.dadosCsc.Count() == 0) h.dadosCsc.Add();
    return true;
  });
}

// ---- distribution ----
bool TDistDFeInt::GerarXML() {
  Gerador.ArquivoFormatoXML.clear();
  // Gives a 15-digit NSU: "123" becomes 000000000000123. Text that is not a number, a negative
  // value or one above 2147483647 counts as 0.
  auto nsu = [](const QString& s) {
    bool ok = false;
    qint64 v = s.trimmed().toLongLong(&ok);
    if (!ok || v < 0 || v > 2147483647) v = 0;
    return IntToStrZero(v, 15);
  };
  Gerador.GerarGrupo(S("nfeDadosMsg"));
  Gerador.GerarGrupo(raiz("distDFeInt", Versao));
  Gerador.GerarCampo(tdcTexto, S("A03"), S("tpAmb"), 1, 1, 1, TpAmbToStr(tpAmb), kAmbiente);
  Gerador.GerarCampo(tdcInteiro, S("A04"), S("cUFAutor"), 2, 2, 1, cUFAutor, S("***"));
  Gerador.GerarCampoCNPJCPF(S("A05"), S("A06"), CNPJCPF, 1, true);
  // A filled NSU wins: the request then carries consNSU, and ultNSU is not sent.
  if (!NSU.isEmpty()) {
    Gerador.GerarGrupo(S("consNSU"));
    Gerador.GerarCampo(tdcTexto, S("A10"), S("NSU"), 1, 15, 1, nsu(NSU), S("NSU específico"));
    Gerador.GerarGrupo(S("/consNSU"));
  } else {
    Gerador.GerarGrupo(S("distNSU"));
    Gerador.GerarCampo(tdcTexto, S("A08"), S("ultNSU"), 1, 15, 1, nsu(ultNSU), S("Último NSU recebido pela Empresa"));
    Gerador.GerarGrupo(S("/distNSU"));
  }
  Gerador.GerarGrupo(S("/distDFeInt"));
  Gerador.GerarGrupo(S("/nfeDadosMsg"));
  return Gerador.ListaDeAlertas.isEmpty();
}

bool TRetDistDFeInt::LerXML() {
  // Read into a separate holder without lerTransacional: a malformed date or an exceeded budget
  // throws to the caller, and *this changes only after the last document has been read.
  TRetDistDFeInt h;
  h.Leitor.setArquivo(Leitor.Arquivo());
  // The limits are settings and not parts of the reply: unless copied, the reading would use the
  // defaults, and the assignment at the end would put those into *this as well.
  h.LimiteDescompactado = LimiteDescompactado;
  h.LimiteResposta = LimiteResposta;
  R r{h.Leitor};
  h.XML = h.Leitor.Arquivo();
  if (!r.grupo(1, "retDistDFeInt")) return false;
  bool ok = false;
  // Errors go to the caller; the holder keeps its earlier state since the reading is done apart.
  lerSituacao(r, h);
  h.dhResp = r.dh("dhResp");
  h.ultNSU = r.texto("ultNSU");
  h.maxNSU = r.texto("maxNSU");
  const QString declaracao = S("?xml version=\"1.0\" encoding=\"UTF-8\"?");
  // The whole reply shares one budget: many documents just under the cap of one add up no further.
  qint64 restante = h.LimiteResposta;
  for (int n = 1; r.grupo(2, "docZip", n); ++n) {
    auto& item = h.docZip.Add();
    const QString g = h.Leitor.Grupo();
    item.NSU = h.Leitor.LerAtributo(S("NSU"));
    item.schema = StrToSchemaNFe(h.Leitor.LerAtributo(S("schema")));
    const QByteArray bytes = DescompactarBase64Gzip(ExtrairEntre(g, S(">"), S("</docZip")), h.LimiteDescompactado);
    // The cap for one document goes to the unpacking, the shared one is checked here. With a
    // shared limit of 100, documents of 60 and 50 bytes leave 40 and then -10, so the second one
    // throws.
    restante -= bytes.size();
    if (restante < 0)
      throw EConvertError(QStringLiteral("Documentos descompactados da resposta maiores que o limite de %1 bytes")
                              .arg(h.LimiteResposta));
    item.InfZip = QString::fromUtf8(bytes);
    TLeitor doc;
    doc.setArquivo(item.InfZip);
    R d{doc};
    // An extracted group starts at its own tag, so a declaration standing before it is lost; it is
    // put back unless the group contains that exact text.
    auto comDeclaracao = [&](const QString& grupo) {
      return grupo.contains(declaracao) ? grupo : u'<' + declaracao + u'>' + grupo;
    };
    // The kind of document is told by which group is found in the unpacked text. The doc reader is
    // separate from h.Leitor, whose docZip cursor is thus kept for the next item.
    if (d.grupo(1, "resNFe")) {
      item.XML = comDeclaracao(doc.Grupo());
      auto& s = item.resNFe;
      s.chNFe = d.texto("chNFe");
      s.CNPJCPF = d.cnpjCpf();
      s.xNome = d.texto("xNome");
      s.IE = d.texto("IE");
      s.dhEmi = d.dh("dhEmi");
      s.tpNF = StrToTpNF(ok, d.texto("tpNF"));
      s.vNF = d.dec("vNF");
      s.digVal = d.texto("digVal");
      s.dhRecbto = d.dh("dhRecbto");
      s.nProt = d.texto("nProt");
      s.cSitNFe = StrToCSitNFe(ok, d.texto("cSitNFe"));
    }
    if (d.grupo(1, "resEvento")) {
      item.XML = comDeclaracao(doc.Grupo());
      auto& s = item.resEvento;
      s.cOrgao = d.inteiro("cOrgao");
      s.CNPJCPF = d.cnpjCpf();
      s.chNFe = d.texto("chNFe");
      s.dhEvento = d.dh("dhEvento");
      s.tpEvento = StrToTpEvento(ok, d.texto("tpEvento"));
      s.nSeqEvento = d.inteiro("nSeqEvento");
      s.xEvento = d.texto("xEvento");
      s.dhRecbto = d.dh("dhRecbto");
      s.nProt = d.texto("nProt");
    }
    if (d.grupo(1, "nfeProc")) {
      // Saved first, since the level 1 extractions below replace the current group and the stored
      // nfeProc. They each search the whole document and fill the same resNFe that a summary
      // would.
      item.XML = comDeclaracao(doc.Grupo());
      auto& s = item.resNFe;
      if (d.grupo(1, "infNFe")) {
        const QString gi = doc.Grupo();
        int p = gi.indexOf(S("Id=\"NFe"));
        // The mark searched for has 7 characters, and the 44 after it are the key.
        if (p >= 0) s.chNFe = gi.mid(p + 7, 44);
      }
      // Reading from emit alone keeps the CNPJ, name and IE of other parties from being picked up.
      if (d.grupo(1, "emit")) {
        s.CNPJCPF = d.cnpjCpf();
        s.xNome = d.texto("xNome");
        s.IE = d.texto("IE");
      }
      if (d.grupo(1, "ide")) {
        s.dhEmi = d.dh("dhEmi");
        if (s.dhEmi.isEmpty()) s.dhEmi = d.data("dEmi");
        s.tpNF = StrToTpNF(ok, d.texto("tpNF"));
      }
      if (d.grupo(1, "total")) s.vNF = d.dec("vNF");
      if (d.grupo(1, "infProt")) {
        s.digVal = d.texto("digVal");
        s.dhRecbto = d.dh("dhRecbto");
        s.nProt = d.texto("nProt");
        int c = d.inteiro("cStat");
        // Maps the protocol's status to the situation code: 100 gives 1, 110 gives 2 and 101 gives
        // 3. Another status leaves cSitNFe at its default.
        if (c == 100)
          s.cSitNFe = StrToCSitNFe(ok, S("1"));
        else if (c == 110)
          s.cSitNFe = StrToCSitNFe(ok, S("2"));
        else if (c == 101)
          s.cSitNFe = StrToCSitNFe(ok, S("3"));
      }
    }
    if (d.grupo(1, "procEventoNFe")) {
      item.XML = comDeclaracao(doc.Grupo());
      auto& p = item.procEvento;
      // These reads need the whole procEventoNFe as current group, so they come before the level 2
      // extractions. Where event and registration share a field name, the one standing first in
      // the text is taken.
      p.Id = doc.LerAtributo(S("Id"));
      p.cOrgao = d.inteiro("cOrgao");
      p.tpAmb = d.amb();
      p.CNPJ = d.texto("CNPJ");
      p.chNFe = d.texto("chNFe");
      p.dhEvento = d.dh("dhEvento");
      p.tpEvento = StrToTpEvento(ok, d.texto("tpEvento"));
      p.nSeqEvento = d.inteiro("nSeqEvento");
      p.verEvento = d.texto("verEvento");
      if (d.grupo(2, "detEvento")) {
        p.detEvento.versao = doc.LerAtributo(S("versao"));
        p.detEvento.nProt = d.texto("nProt");
        p.detEvento.xJust = d.texto("xJust");
        p.detEvento.xCorrecao = d.texto("xCorrecao");
        p.detEvento.descEvento = d.texto("descEvento");
        if (d.grupo(3, "CTe")) {
          p.detEvento.CTe.chCTe = d.texto("chCTe");
          p.detEvento.CTe.modal = StrToModal(ok, d.texto("modal"));
          p.detEvento.CTe.dhEmi = d.dh("dhEmi");
          p.detEvento.CTe.nProt = d.texto("nProt");
          p.detEvento.CTe.dhRecbto = d.dh("dhRecbto");
        }
        if (d.grupo(3, "emit")) {
          p.detEvento.Emit.CNPJ = d.texto("CNPJ");
          p.detEvento.Emit.IE = d.texto("IE");
          p.detEvento.Emit.xNome = d.texto("xNome");
        }
      }
      // Level 1 still holds procEventoNFe after the deeper extractions, so retEvento is searched
      // in the whole event and not inside detEvento.
      if (d.grupo(2, "retEvento")) {
        auto& ri = p.RetInfEvento;
        ri.Id = doc.LerAtributo(S("Id"));
        ri.tpAmb = d.amb();
        ri.verAplic = d.texto("verAplic");
        ri.cOrgao = d.inteiro("cOrgao");
        ri.cStat = d.inteiro("cStat");
        ri.xMotivo = d.texto("xMotivo");
        ri.chNFe = d.texto("chNFe");
        ri.tpEvento = StrToTpEvento(ok, d.texto("tpEvento"));
        ri.xEvento = d.texto("xEvento");
        ri.nSeqEvento = d.inteiro("nSeqEvento");
        ri.CNPJDest = d.texto("CNPJDest");
        ri.dhRegEvento = d.dh("dhRegEvento");
        ri.nProt = d.texto("nProt");
      }
    }
  }
  const QString arquivo = Leitor.Arquivo();
  *this = h;
  Leitor.setArquivo(arquivo);
  return true;
}

}  // namespace vd::nfe
