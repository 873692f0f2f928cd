/*
 * Prepares the virtual printer in four independent steps: its settings file, its activation, the
 * clearing of its state and the company header. The two routines that handle the live component
 * share the one in v.devices.orbe and change its settings only between Desativar and Ativar,
 * leaving it active at their end. The header routine works only on the database and the
 * destination it is given.
 */
#include "riziza/ecf_virtual.h"

#include "platform/core/inifile.h"
#include "platform/core/paths.h"
#include "platform/devices/orbeecf.h"
#include "riziza/ecf_inicio.h"
#include "riziza/vendariziza.h"
#include "shared/texto.h"

namespace riziza::UOrbeFuncoes {

void GravaIniECFVirtual() {
  vd::IniFile ini(vd::programFile(QStringLiteral("orbeecf001.ini")));
  // Key and value pairs go into the file exactly as written here; nothing in this routine splits
  // or checks the fields between the bars.
  const std::pair<const char*, const char*> aliquotas[] = {
      {"00", "1|FF|0|T|0|"}, {"01", "2|NN|0|T|0|"}, {"02", "3|II|0|T|0|"}};
  // ESC v 150 opens the drawer, ESC m cuts (full and partial alike), ESC @ initialises, SI condensed, SO one
  // expanded line, DC4 ends it.
  const std::pair<const char*, const char*> comandos[] = {{"Comando_Abrir_Gaveta", "#27,#118,#150"},
                                                          {"Comando_Corta_Papel_Completo", "#27,#109"},
                                                          {"Comando_Corta_Papel_Parcial", "#27,#109"},
                                                          {"Comando_Incializacao", "#27,#64"},
                                                          {"Comando_Ativar_Condensado", "#15"},
                                                          {"Comando_Expandido_uma_Linha", "#14"},
                                                          {"Comando_Fim_Expandido", "#20"}};
  ini.writeString(QStringLiteral("Variaveis"), QStringLiteral("PAF"), QString());
  for (const auto& [chave, valor] : aliquotas)
    ini.writeString(QStringLiteral("Aliquotas"), QString::fromLatin1(chave), QString::fromLatin1(valor));
  for (const auto& [chave, valor] : comandos)
    ini.writeString(QStringLiteral("Impressora"), QString::fromLatin1(chave), QString::fromLatin1(valor));
}

void AtivaECFVirtual(TFVendaRiziza& v) {
  vd::devices::OrbeECF& ecf = *v.devices.orbe;
  // Closed first, so that Ativar opens the component with what ConfiguraECFVirtual has just set
  // and not with the former settings.
  ecf.Desativar();
  ConfiguraECFVirtual(v);
  ecf.Ativar();
}

void CorrigeEstadoECFNaoFiscal(TFVendaRiziza& v) {
  vd::devices::OrbeECF& ecf = *v.devices.orbe;
  // Kept before the scratch file takes its place; the last lines put this same port back.
  const QString porta = ecf.propriedades.porta;
  ecf.Desativar();
  ecf.propriedades.porta = vd::programFile(QStringLiteral("CorrigeEstadoECFNF.txt"));
  ecf.Ativar();
  // A pending Z reduction is carried out, with a null time as its argument; every other state goes
  // through the error correction.
  if (ecf.Estado() == vd::devices::EstadoOrbe::RequerZ)
    ecf.ReducaoZ(QTime());
  else
    ecf.CorrigeEstadoErro(true);
  ecf.Desativar();
  ecf.propriedades.porta = porta;
  ecf.Ativar();
}

namespace {

// A company's text as the virtual printer's header prints it.
QString limpo(const QString& s) {
  return ::funcoes::RemoveAcentos(s, true);
}

}  // namespace

bool CabecalhoEmpresaVirtual(const Database& db, const QString& empresa, vd::devices::OrbeECFVirtualNaoFiscal& destino) {
  const auto emp = db.selectFirst(
      QStringLiteral("EMP_CGC, EMP_INSCRICAO, EMP_INSCMUNICIPAL, EMP_DESCRICAO, EMP_ENDERECO, EMP_NUMERO, "
                     "EMP_BAIRRO, EMP_CIDADE, EMP_ESTADO, EMP_CEP"),
      QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"), {{QStringLiteral("E"), empresa}});
  // Leaves before the first assignment, so an unknown company cannot half-fill the destination.
  if (!emp) return false;
  auto campo = [&](const char* nome) { return emp->value(QString::fromLatin1(nome)).toString().trimmed(); };
  destino.CNPJ = ::funcoes::FormataCpfCnpj(campo("EMP_CGC"), QStringLiteral("J"));
  destino.IE = campo("EMP_INSCRICAO");
  destino.IM = campo("EMP_INSCMUNICIPAL");
  QStringList& c = destino.Cabecalho;
  // Emptied first, so a second call replaces the header lines instead of adding to them.
  c.clear();
  c << limpo(campo("EMP_DESCRICAO"));
  const QString rua = campo("EMP_ENDERECO"), numero = campo("EMP_NUMERO"), bairro = campo("EMP_BAIRRO");
  // The line depends on which parts are filled: "Rua A", "10" and "Centro" give "Rua A, 10 -
  // Centro", and without the district "Rua A, 10". With no street there is no address line.
  if (!rua.isEmpty() && !numero.isEmpty() && !bairro.isEmpty())
    c << limpo(rua) + QStringLiteral(", ") + numero + QStringLiteral(" - ") + limpo(bairro);
  else if (!rua.isEmpty() && !numero.isEmpty())
    c << limpo(rua) + QStringLiteral(", ") + numero;
  else if (!rua.isEmpty() && bairro.isEmpty())
    c << emp->value(QStringLiteral("EMP_ENDERECO")).toString();
  const QString cidade = campo("EMP_CIDADE"), estado = campo("EMP_ESTADO"), cep = campo("EMP_CEP");
  // Same scheme for the city: with state and postal code all three are joined by " - ", without
  // the postal code only city and state. An empty city adds no line.
  if (!cidade.isEmpty() && !estado.isEmpty() && !cep.isEmpty())
    c << limpo(cidade) + QStringLiteral(" - ") + estado + QStringLiteral(" - ") + ::funcoes::FormataCEP(cep);
  else if (!cidade.isEmpty() && !estado.isEmpty())
    c << limpo(cidade) + QStringLiteral(" - ") + estado;
  else if (!cidade.isEmpty() && cep.isEmpty())
    c << limpo(cidade);
  return true;
}

}  // namespace riziza::UOrbeFuncoes
