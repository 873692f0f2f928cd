/*
 * Reads the CONFIGNF rows into a map keyed by field code and lays a loaded invoice template out
 * from it, in place. LePosicoesNF fills the map without judging it; AplicaPosicoesNF then sets the
 * page, the bands and the fields in that order, taking each row through posicao, which checks it,
 * and each field object through objeto. Any gap found raises ReportError at once, so after an
 * exception the template may be half laid out and must not be printed.
 */
#include "riziza/printouts/posicoesnf.h"

#include <cmath>

#include "platform/report/expression.h"
#include "platform/report/prepare.h"

namespace riziza::impressao {

namespace {

using vd::report::ReportError;
using vd::report::ReportObject;

// The fields of the form in the order they are laid out: code, the table's description of the code (for the
// messages), the template's object.
struct Campo {
  const char* codigo;
  const char* descricao;
  const char* objeto;
};
// An entry here makes both a CONFIGNF row and a template object of that name compulsory: the loop
// in AplicaPosicoesNF throws if either is absent. Codes are compared as text, so the leading zero
// of "020" counts. Codes 200, 203 and 385 get further treatment in that loop, and 001 and the
// bands are handled apart from this table.
constexpr Campo kCampos[] = {
    {"016", "ENDEREÇO EMPRESA", "EnderecoEmpresa"},
    {"017", "BAIRRO/CIDADE/CEP EMPRESA", "bairrocidadecep"},
    {"018", "TELEFONE/FAX EMPRESA", "TelefoneFax"},
    {"019", "EMAIL EMPRESA", "email"},
    {"020", "MARCA DA NOTA FISCAL DE SAÍDA", "Marca"},
    {"025", "NÚMERO DA NOTA FISCAL", "NumeroNota"},
    {"026", "NÚMERO NF CANHOTO(OPCIONAL)", "NumeroOpcional"},
    {"030", "NATUREZA DA OPERAÇÃO", "Natureza"},
    {"035", "CFOP", "CFOP"},
    {"045", "NOME/RAZÃO SOCIAL", "Nome"},
    {"050", "CGC/CPF", "CGCCPF"},
    {"055", "ENDEREÇO", "Endereco"},
    {"060", "BAIRRO/DISTRITO", "Bairro"},
    {"065", "CEP", "CEP"},
    {"070", "MUNICÍPIO", "Municipio"},
    {"075", "FONE/FAX", "FONEFAX"},
    {"080", "UF", "UF"},
    {"085", "INSCRIÇÃO ESTADUAL", "INSCRICAO"},
    {"090", "DATA DA EMISSÃO", "Emissao"},
    {"095", "DATA DA SAÍDA/ENTRADA", "Saida"},
    {"100", "HORA DA SAÍDA", "HORA"},
    {"105", "NUMERO DA FATURA 1", "Numero1"},
    {"110", "VENCIMENTO DA FATURA 1", "Vencimento1"},
    {"115", "VALOR DA FATURA 1", "Valor1"},
    {"120", "NUMERO DA FATURA 2", "Numero2"},
    {"125", "VENCIMENTO DA FATURA 2", "Vencimento2"},
    {"130", "VALOR DA FATURA 2", "Valor2"},
    {"135", "NUMERO DA FATURA 3", "Numero3"},
    {"140", "VENCIMENTO DA FATURA 3", "Vencimento3"},
    {"145", "VALOR DA FATURA 3", "Valor3"},
    {"150", "NUMERO DA FATURA 4", "Numero4"},
    {"155", "VENCIMENTO DA FATURA 4", "Vencimento4"},
    {"160", "VALOR DA FATURA 4", "Valor4"},
    {"165", "NUMERO DA FATURA 5", "Numero5"},
    {"170", "VENCIMENTO DA FATURA 5", "Vencimento5"},
    {"175", "VALOR DA FATURA 5", "Valor5"},
    {"180", "NUMERO DA FATURA 6", "Numero6"},
    {"185", "VENCIMENTO DA FATURA 6", "Vencimento6"},
    {"190", "VALOR DA FATURA 6", "Valor6"},
    {"195", "CÓDIGO DOS PRODUTOS", "Codigo"},
    {"200", "DESCRIÇÃO DOS PRODUTOS", "Descricao"},
    {"203", "CFOP DO PRODUTO", "NatOperProduto"},
    {"205", "CLASSIFICAÇÃO FISCAL", "Classificacao"},
    {"210", "SITUAÇÃO TRIBUTÁRIA", "Situacao"},
    {"215", "UNIDADE", "Unidade"},
    {"220", "QUANTIDADE", "Quantidade"},
    {"225", "VALOR UNITÁRIO", "Unitario"},
    {"230", "VALOR TOTAL", "TotalProduto"},
    {"235", "ALÍQUOTA ICMS", "AliquotaICMS"},
    {"240", "ALÍQUOTA IPI", "AliquotaIPI"},
    {"245", "VALOR IPI", "TotalIPI"},
    {"250", "DESCONTO", "Desconto"},
    {"255", "VALOR DESCONTO", "ValorDesconto"},
    {"260", "BASE DE CÁLCULO DO ICMS", "BaseCalculo"},
    {"265", "VALOR DO ICMS", "ICMS"},
    {"270", "BASE DE CÁLC. ICMS SUBST.", "BaseCalcIcmsSubs"},
    {"275", "VALOR DO ICMS SUBST.", "VlrIcmsSitTrib"},
    {"280", "VALOR TOTAL DOS PRODUTOS", "TotalProdutos"},
    {"285", "VALOR DO FRETE", "ValorFrete"},
    {"290", "VALOR DO SEGURO", "ValorSeguro"},
    {"295", "OUTRAS DESP. ACESSÓRIAS", "OutrasDespesas"},
    {"300", "VALOR TOTAL DO IPI", "ValorIPI"},
    {"305", "VALOR TOTAL DA NOTA", "ValorTotalNota"},
    {"310", "NOME/RAZÃO SOCIAL TRANSP.", "NomeTransp"},
    {"315", "FRETE POR CONTA", "TipoFrete"},
    {"320", "PLACA DO VEÍCULO", "PlacaVeiculo"},
    {"325", "UF DO VEÍCULO", "UFVeiculo"},
    {"330", "CGC/CPF TRANSP.", "CGCTransp"},
    {"335", "ENDEREÇO TRANSP.", "EnderecoTransp"},
    {"340", "MUNICÍPIO TRANSP.", "MunicipioTransp"},
    {"345", "UF TRANSP.", "UFTransp"},
    {"350", "INSCRIÇÃO ESTADUAL TRANSP.", "InscricaoTransp"},
    {"355", "QUANTIDADE TRANSP", "Qtde"},
    {"360", "ESPÉCIE", "Especie"},
    {"365", "MARCA", "MarcaProduto"},
    {"370", "NÚMERO", "Numero"},
    {"375", "PESO BRUTO", "PesoBruto"},
    {"380", "PESO LÍQUIDO", "PesoLiquido"},
    {"385", "DADOS ADICIONAIS", "QRAdicionais"},
    {"390", "IDENTIFICAÇÃO E ASS. DO RECEB.", "Recebimento"},
    {"395", "NÚMERO DA NOTA FISCAL FATURA", "NumeroNota2"},
    {"411", "NUMERO PEDIDO", "Pedido"},
};

// A band and the code of the row that gives its height. The row's other measures are not applied,
// yet posicao still rejects the row if one of them is negative.
struct Faixa {
  const char* codigo;
  const char* descricao;
  const char* banda;
};
constexpr Faixa kBandas[] = {
    {"005", "CABEÇALHO", "PageHeaderBand1"}, {"010", "DETALHE", "DetailBand1"}, {"015", "RODAPÉ", "PageFooterBand1"}};

// NULL and text that is not a number both give 0. Fractions round to the nearest whole, halves
// away from zero: 12.4 gives 12 and 12.5 gives 13.
int inteiro(const QVariant& v) {
  return v.isNull() ? 0 : int(std::lround(v.toDouble()));
}

// Marked noreturn because posicao goes on to use its iterator straight after the call. The
// descriptions carry accents and are decoded as UTF-8, while the codes are plain ASCII.
[[noreturn]] void falta(const char* codigo, const char* descricao) {
  throw ReportError(QStringLiteral("O campo %1 - %2 não tem posição na configuração da Nota Fiscal (CONFIGNF).")
                        .arg(QLatin1String(codigo), QString::fromUtf8(descricao)));
}

// The reference points into the map, so it is good only while the map lives unchanged. Rows are
// checked here, on use, which means a damaged row under a code that nobody asks for goes
// unnoticed.
const PosicaoNF& posicao(const PosicoesNF& p, const char* codigo, const char* descricao) {
  const auto it = p.find(QLatin1String(codigo));
  if (it == p.end()) falta(codigo, descricao);
  const PosicaoNF& r = it->second;
  // Zero passes on purpose: it hides a field when both sides are zero, and as a font size it keeps
  // the template's own.
  if (r.esquerda < 0 || r.topo < 0 || r.altura < 0 || r.largura < 0 || r.tamanho < 0)
    throw ReportError(QStringLiteral("A posição do campo %1 - %2 na configuração da Nota Fiscal (CONFIGNF) é inválida: "
                                     "medidas e tamanho da fonte não podem ser negativos.")
                          .arg(QLatin1String(codigo), QString::fromUtf8(descricao)));
  return r;
}

// Turns a missing object into an error that names the template and the field, so callers can use
// the reference without a null check.
ReportObject& objeto(vd::report::Template& t, const char* nome) {
  ReportObject* o = vd::report::findObject(t, QLatin1String(nome));
  if (!o) throw ReportError(QStringLiteral("Modelo %1 sem o campo %2.").arg(t.name, QLatin1String(nome)));
  return *o;
}

// A blank font name leaves the template's font in place; face and size are decided separately, so
// a row may change one without the other.
void fonte(ReportObject& o, const PosicaoNF& r) {
  if (!r.fonte.trimmed().isEmpty()) o.style.fontFamily = r.fonte.trimmed();
  // A size left empty keeps the form's own.
  if (r.tamanho > 0) o.style.fontSize = r.tamanho;
}

// The rule of every field: hidden when it has no size, then placed and set in its font.
void aplica(ReportObject& o, const PosicaoNF& r) {
  // Both sides must be zero: a field 0 wide and 5 high stays enabled. Nothing here switches an
  // object back on, so one that the template disables stays disabled whatever its row says.
  if (r.largura == 0 && r.altura == 0) o.enabled = false;
  o.rect = QRectF(r.esquerda, r.topo, r.largura, r.altura);
  fonte(o, r);
}

}  // namespace

PosicoesNF LePosicoesNF(const Database& db) {
  PosicoesNF p;
  // Codes are trimmed so that padded values such as "025 " are found as "025". With emplace the
  // first row read for a code wins and later duplicates are ignored.
  for (const Row& r : db.select(QStringLiteral(
           "SELECT CAMPO, FONTE, TAMANHO, ESQUERDA, TOPO, ALTURA, LARGURA FROM CONFIGNF ORDER BY CAMPO")))
    p.emplace(asText(r.value(QStringLiteral("CAMPO"))).trimmed(),
              PosicaoNF{asText(r.value(QStringLiteral("FONTE"))), inteiro(r.value(QStringLiteral("TAMANHO"))),
                        inteiro(r.value(QStringLiteral("ESQUERDA"))), inteiro(r.value(QStringLiteral("TOPO"))),
                        inteiro(r.value(QStringLiteral("ALTURA"))), inteiro(r.value(QStringLiteral("LARGURA")))});
  return p;
}

void AplicaPosicoesNF(vd::report::Template& t, const PosicoesNF& posicoes, const OpcoesPosicoesNF& opcoes) {
  const PosicaoNF& formulario = posicao(posicoes, "001", "FORMULÁRIO NOTA FISCAL");
  // Negative sizes were already refused by posicao, so this catches the zero that an ordinary
  // field may have but a page may not.
  if (formulario.altura <= 0 || formulario.largura <= 0)
    throw ReportError(QStringLiteral(
        "O formulário da Nota Fiscal (campo 001 da configuração CONFIGNF) precisa de altura e largura."));
  t.page.size = QSizeF(formulario.largura, formulario.altura);
  // The template's margins are cleared so that they do not shift the measured positions on the
  // pre-printed paper.
  t.page.left = t.page.top = t.page.right = t.page.bottom = 0;
  for (const Faixa& f : kBandas) {
    vd::report::Band* b = vd::report::findBand(t, QLatin1String(f.banda));
    if (!b) throw ReportError(QStringLiteral("Modelo %1 sem a banda %2.").arg(t.name, QLatin1String(f.banda)));
    b->height = posicao(posicoes, f.codigo, f.descricao).altura;
  }
  for (const Campo& c : kCampos) {
    // Row and object are fetched before any option is looked at, so code 203 needs both even when
    // naturezaItem is false.
    const PosicaoNF& r = posicao(posicoes, c.codigo, c.descricao);
    ReportObject& o = objeto(t, c.objeto);
    aplica(o, r);
    const QString codigo = QLatin1String(c.codigo);
    if (codigo == u"200") {
      // The additional body text keeps its own top and height: only its left and width follow the column.
      if (opcoes.corpo) {
        // Looked up only when the option asks for it, so a template without this object is
        // accepted while corpo is false.
        ReportObject& corpo = objeto(t, "QRAdicionaisCorpo");
        corpo.rect.moveLeft(r.esquerda);
        corpo.rect.setWidth(r.largura);
      }
    } else if (codigo == u"203") {
      // The option can hide the column but not force it to show: with naturezaItem true, a row of
      // zero width and height has already disabled it in aplica.
      if (!opcoes.naturezaItem) o.enabled = false;
    } else if (codigo == u"385") {
      // The orders' line sits just below the additional texts, 40 mm high.
      ReportObject& pedidos = objeto(t, "QRPedidos");
      // With topo 10 and altura 30 the line starts at 41 and ends at 81. It takes the row's
      // position and font but not its hiding: a 385 row of zero size leaves QRPedidos enabled,
      // with no width.
      pedidos.rect = QRectF(r.esquerda, r.topo + r.altura + 1, r.largura, 40);
      fonte(pedidos, r);
    }
  }
}

}  // namespace riziza::impressao
