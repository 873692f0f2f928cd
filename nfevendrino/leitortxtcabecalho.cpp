// The header records of the TXT file read into the document: identification (A, B), issuer (C, C02, C05),
// recipient (E, E02/E03, E05), pick-up and delivery places (F, G) and those allowed the XML (GA).
#include "nfevendrino/leitortxt_p.h"
#include "platform/core/clock.h"

namespace nfevendrino::leitura {

using namespace vd::nfe;

namespace {

// The Id of the document and the layout version the file was written in.
void registroA(Estado& e, const Campos& r) {
  e.nfe.infNFe.ID = r.t(2);
  bool ok = false;
  const double versao = r.t(1).trimmed().toDouble(&ok);
  if (ok && versao > 0) e.nfe.infNFe.setVersao(versao);
}

// Mixes two sources: the file gives the identification, while the emission form, its justification
// and the references come from the context.
void registroB(Estado& e, const Campos& r) {
  const ContextoLeitura& c = e.contexto;
  TIde& ide = e.nfe.Ide;
  ide.cUF = r.inteiro(1);
  ide.cNF = r.inteiro(2);
  ide.natOp = r.t(3);
  // Anything but "0" and "1", an empty field included, becomes ipOutras.
  ide.indPag = r.t(4) == u"0" ? ipVista : r.t(4) == u"1" ? ipPrazo : ipOutras;
  ide.modelo = r.inteiro(5);
  ide.serie = r.inteiro(6);
  ide.nNF = r.inteiro(7);
  ide.dEmi = r.dataComHoraAtual(8);
  // Field 23 carries the description, not a code. The texts and valores are paired by index, so
  // both lists must keep the same order and length.
  static const QStringList presencas{QStringLiteral("Não se aplica"), QStringLiteral("Operação presencial"),
                                     QStringLiteral("Operação não presencial, pela Internet"),
                                     QStringLiteral("Operação não presencial, Tele-Atendimento"),
                                     QStringLiteral("NFC-e em operação com entrega em domicílio")};
  static const TdfePresencaComprador valores[] = {pcNao, pcPresencial, pcInternet, pcTeleatendimento,
                                                  pcEntregaDomicilio};
  // Stays when field 23 matches none of the texts.
  ide.indPres = pcOutros;
  for (int i = 0; i < presencas.size(); ++i)
    if (r.t(23).compare(presencas[i], Qt::CaseInsensitive) == 0) ide.indPres = valores[i];
  // The test is needed because dataComHoraAtual treats an empty field as an error; the issue date
  // in field 8 has none and is therefore required.
  if (!r.vazio(9)) ide.dSaiEnt = r.dataComHoraAtual(9);
  ide.tpNF = r.t(11) == u"0" ? tnEntrada : tnSaida;
  ide.NFref = c.referencias;
  ide.cMunFG = r.inteiro(12);
  ide.cDV = r.inteiro(15);
  // Only an exact "1" selects production; an empty or unexpected value falls to the test
  // environment.
  ide.tpAmb = r.t(16) == u"1" ? taProducao : taHomologacao;
  const QString fin = r.t(17);
  // Every value other than "1", "2" and "3" is read as a return.
  ide.finNFe = fin == u"1" ? fnNormal : fin == u"2" ? fnComplementar : fin == u"3" ? fnAjuste : fnDevolucao;
  bool ok = false;
  // registroE reads this value, so B has to come before E in the file.
  ide.idDest = StrToIdDest(ok, r.t(24));
  ide.indFinal = StrToIndFinal(ok, r.t(25));
  // The context's choice wins, then the NFC-e kind, and only then field 13, where anything but "2"
  // means portrait.
  ide.tpImp = c.tpImp ? *c.tpImp : c.nfce ? tiNFCe : r.t(13) == u"2" ? tiPaisagem : tiRetrato;
  ide.tpEmis = c.tpEmis;
  ide.xJust = c.xJust;
  if (!c.dhCont.isEmpty()) ide.dhCont = c.dhCont;
  ide.procEmi = peAplicativoContribuinte;
  ide.verProc = c.verProc.isEmpty() ? r.t(19) : c.verProc;
  // The time of issue the file carries; an NFC-e is issued now.
  if (c.nfce)
    ide.hSaiEnt = vd::TDateTime::fromTime(vd::clock().now().time());
  else if (const auto h = r.hora(10))
    ide.hSaiEnt = *h;
}

void registroC(Estado& e, const Campos& r) {
  TEmit& emitente = e.nfe.Emit;
  emitente.xNome = r.t(1);
  emitente.xFant = r.t(2);
  emitente.IE = r.t(3);
  emitente.IEST.clear();
  emitente.IM = r.t(5);
  emitente.CNAE = r.t(6);
  // Anything but "1" and "2" counts as the normal regime.
  emitente.CRT = r.t(7) == u"1" ? crtSimplesNacional : r.t(7) == u"2" ? crtSimplesExcessoReceita : crtRegimeNormal;
}

// Serves both C05 and E05, which share one field order. An empty city or postal code gives 0,
// while text that is no integer stops the reading.
void endereco(TEndereco& end, const Campos& r, bool comPais) {
  end.xLgr = r.t(1);
  end.nro = r.t(2);
  end.xCpl = r.t(3);
  end.xBairro = r.t(4);
  end.cMun = r.inteiro(5);
  end.xMun = r.t(6);
  end.UF = r.t(7);
  end.CEP = r.inteiro(8);
  // With comPais false, field 9 is not read at all, so its content cannot cause an error.
  end.cPais = comPais ? r.inteiro(9) : 1058;
  end.xPais = r.t(10);
  end.fone = r.t(11);
}

void registroE(Estado& e, const Campos& r) {
  TDest& dest = e.nfe.Dest;
  dest.xNome = r.t(1);
  // "ISENTO" in any case is stored as an empty registration. For an NFC-e the field is left
  // untouched.
  if (!e.contexto.nfce) dest.IE = r.t(2).compare(u"ISENTO", Qt::CaseInsensitive) == 0 ? QString() : r.t(2);
  dest.ISUF = r.t(3);
  bool ok = false;
  dest.indIEDest = StrToIndIEDest(ok, r.t(4));
  // Depends on idDest set by the B record: for an interstate operation the foreign identification
  // is dropped even when filled.
  if (!r.vazio(5) && e.nfe.Ide.idDest != doInterestadual) dest.idEstrangeiro = r.t(5).trimmed();
}

void local(TLocal& l, const Campos& r) {
  l.CNPJCPF = r.t(1);
  l.xLgr = r.t(2);
  l.nro = r.t(3);
  l.xCpl = r.t(4);
  l.xBairro = r.t(5);
  // Required here, unlike in endereco: an F or G record without a city code is an error.
  l.cMun = r.inteiro(6, true);
  l.xMun = r.t(7);
  l.UF = r.t(8);
}

}  // namespace

// Must have a branch for each identifier the record table sends here; one without a branch would
// be ignored silently. C02 and C02a write the same property, as do E02 and E03, so the later line
// wins, whereas each GA adds an entry.
void cabecalho(Estado& e, const Campos& r) {
  const QString& id = r.id;
  if (id == u"A")
    registroA(e, r);
  else if (id == u"B")
    registroB(e, r);
  else if (id == u"C")
    registroC(e, r);
  else if (id == u"C02" || id == u"C02a")
    e.nfe.Emit.CNPJCPF = r.t(1);
  else if (id == u"C05")
    endereco(e.nfe.Emit.EnderEmit, r, false);
  else if (id == u"E")
    registroE(e, r);
  else if (id == u"E02" || id == u"E03")
    e.nfe.Dest.CNPJCPF = r.t(1);
  else if (id == u"E05")
    endereco(e.nfe.Dest.EnderDest, r, true);
  else if (id == u"F")
    local(e.nfe.Retirada, r);
  else if (id == u"G")
    local(e.nfe.Entrega, r);
  else if (id == u"GA")
    e.nfe.autXML.Add().CNPJCPF = r.t(1);
}

}  // namespace nfevendrino::leitura
