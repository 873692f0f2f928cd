/*
 * Feeds small scripts to a Script through a test host and compares the printed text, or the
 * fault's line and message, with what is expected. Tables cover scripts that finish, scripts
 * refused by compile and scripts stopped during a run; single tests cover units, deep nesting and
 * repeated runs. Each test builds its own Host, so output and registered names do not pass from
 * one test to another.
 */
#include <gtest/gtest.h>

#include "platform/script/script.h"

// Stands in the global namespace beside QString, where GoogleTest finds it by argument-dependent
// lookup and so prints readable text when a comparison fails.
void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace {

using vd::script::HostError;
using vd::script::Script;
using vd::script::ScriptError;

// A host with what a print model gets: two read-only values, a table of items and an output.
struct Host {
  // Collects the output of both print functions and is not cleared between runs. Those functions
  // capture this, so a Host must stay where it was built; the Script member, which cannot be
  // copied, ensures that.
  QString saida;
  Script script;
  explicit Host(const vd::script::Limits& limites = {}) {
    script.setLimits(limites);
    script.addVariable(u"VGPedido"_qs, u"000123"_qs);
    script.addVariable(u"VGTroco"_qs, 2.5);
    script.addFunction(u"Imprime"_qs, 1, 1, [this](const QVariantList& a) {
      saida += a[0].toString();
      return QVariant();
    });
    // With no argument it prints just the line break, which is what a bare "ImprimeLinha;" in a
    // script relies on.
    script.addFunction(u"ImprimeLinha"_qs, 0, 1, [this](const QVariantList& a) {
      saida += (a.isEmpty() ? QString() : a[0].toString()) + u'\n';
      return QVariant();
    });
    // Gives 3 whatever table is asked for, matching the three rows that Campo can answer.
    script.addFunction(u"Registros"_qs, 1, 1, [](const QVariantList&) { return QVariant(qlonglong(3)); });
    // Rows count from 1, so row 1 reads element 0. A field other than NOME gives the price, and a
    // row outside 1 to 3 throws the HostError that the run must turn into a ScriptError.
    script.addFunction(u"Campo"_qs, 2, 2, [](const QVariantList& a) -> QVariant {
      static const QStringList nomes = {u"Café"_qs, u"Pão de queijo"_qs, u"Água"_qs};
      static const double precos[] = {4.5, 1.25, 3};
      const qlonglong i = a[0].toLongLong();
      if (i < 1 || i > 3) throw HostError(u"Linha inexistente: "_qs + QString::number(i));
      return a[1].toString() == u"NOME" ? QVariant(nomes[i - 1]) : QVariant(precos[i - 1]);
    });
  }
  // Returns everything printed so far, so a second call on the same Host also brings back the
  // first call's text.
  QString roda(const QString& texto) {
    script.compile(texto);
    script.run();
    return saida;
  }
};

struct Caso {
  // Becomes part of the GoogleTest name, so it must be unique in its table and hold only letters,
  // digits and underscores.
  const char* nome;
  const char* texto;
  const char* saida;
};

class ScriptsQueImprimem : public testing::TestWithParam<Caso> {};

TEST_P(ScriptsQueImprimem, DaoOTextoEsperado) {
  Host h;
  EXPECT_EQ(h.roda(QString::fromUtf8(GetParam().texto)), QString::fromUtf8(GetParam().saida));
}

// In the first script the 13 characters of "Pão de queijo" are cut to 12 by PadRight, and 4.5 +
// 1.25 + 3 gives 8,75. In the second, Copy takes "end" from "Vendrino", then come length 8,
// position 4 and the first letter: END84V. In the third, the while loop prints 1, skips 2, prints
// 3 and 4 and breaks at 5; the repeat loop counts down to 1, which is printed last, giving 1341.
// The exit then keeps "nunca" from printing.
const Caso kCasos[] = {
    {"laco_sobre_itens",
     "program Cupom;\n"
     "var i: Integer; total: Double;\n"
     "begin\n"
     "  ImprimeLinha('PEDIDO ' + VGPedido);\n"
     "  total := 0;\n"
     "  for i := 1 to Registros('ITENS') do begin\n"
     "    ImprimeLinha(PadRight(Campo(i, 'NOME'), 12) + PadLeft(FormatFloat(',0.00', Campo(i, 'PRECO')), 8));\n"
     "    total := total + Campo(i, 'PRECO');\n"
     "  end;\n"
     "  ImprimeLinha(StringOfChar('-', 20));\n"
     "  ImprimeLinha('TOTAL' + PadLeft(FormatFloat('0.00', total), 15));\n"
     "  if VGTroco > 0 then ImprimeLinha('TROCO ' + FormatFloat('0.00', VGTroco));\n"
     "end.",
     "PEDIDO 000123\nCafé            4,50\nPão de queij    1,25\nÁgua            3,00\n--------------------\n"
     "TOTAL           8,75\nTROCO 2,50\n"},
    {"condicoes_case_e_textos",
     "var s: string; n: integer;\n"
     "begin\n"
     "  for n := 3 downto 1 do\n"
     "    case n of\n"
     "      1: Imprime('um');\n"
     "      2, 3: begin if n mod 2 = 0 then Imprime('par') else Imprime('impar'); end;\n"
     "    else Imprime('?');\n"
     "    end;\n"
     "  s := 'Vendrino';\n"
     "  Imprime('|' + UpperCase(Copy(s, 2, 3)) + IntToStr(Length(s)) + IntToStr(Pos('dr', s)) + s[1]);\n"
     "  if (Length(s) > 3) and not (s = '') then Imprime('|ok');\n"
     "  Imprime('|' + Trim('  a b  ') + '|' + IntToStr(7 div 2) + FloatToStr(7 / 2) + '|' + 'it''s' + #65#66);\n"
     "end.",
     "imparparum|END84V|ok|a b|33,5|it'sAB"},
    {"funcoes_recursao_e_lacos",
     "function Fat(n: integer): integer;\n"
     "begin\n"
     "  if n <= 1 then Result := 1 else Result := n * Fat(n - 1);\n"
     "end;\n"
     "procedure Linha(const t: string; n: integer);\n"
     "var i: integer;\n"
     "begin\n"
     "  for i := 1 to n do Imprime(t);\n"
     "  ImprimeLinha;\n"
     "end;\n"
     "var i: integer;\n"
     "begin\n"
     "  ImprimeLinha(IntToStr(Fat(10)));\n"
     "  Linha('=', 3);\n"
     "  i := 0;\n"
     "  while True do begin i := i + 1; if i = 2 then continue; if i > 4 then break; Imprime(IntToStr(i)); end;\n"
     "  repeat i := i - 1 until i < 2;\n"
     "  Imprime(IntToStr(i));\n"
     "  if i = 1 then exit;\n"
     "  Imprime('nunca');\n"
     "end.",
     "3628800\n===\n1341"},
};

INSTANTIATE_TEST_SUITE_P(Script, ScriptsQueImprimem, testing::ValuesIn(kCasos),
                         [](const auto& i) { return std::string(i.param.nome); });

// Faults found before anything runs, each with its line.
struct Falha {
  const char* nome;
  const char* texto;
  int linha;
  // The whole message with its "Linha n: " prefix, so the number in it must agree with linha.
  const char* mensagem;
};

class ScriptsQueNaoCompilam : public testing::TestWithParam<Falha> {};

// After the failed compile, run must refuse too, and the output must stay empty even where valid
// print statements came before the fault.
TEST_P(ScriptsQueNaoCompilam, NomeiamALinhaENadaRoda) {
  Host h;
  try {
    h.script.compile(QString::fromUtf8(GetParam().texto));
    FAIL() << "compilou";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.line(), GetParam().linha);
    EXPECT_EQ(e.message(), QString::fromUtf8(GetParam().mensagem));
  }
  EXPECT_THROW(h.script.run(), ScriptError);
  EXPECT_EQ(h.saida, QString());
}

const Falha kFalhas[] = {
    // What a script could use to reach outside its print does not exist in the dialect.
    {"arquivo", "var f: string;\nbegin\n  AssignFile(f, '/etc/passwd');\nend.", 3,
     "Linha 3: Identificador não declarado: AssignFile"},
    {"comando", "begin\n  Imprime('x');\n  ShellExecute('rm -rf /');\nend.", 3,
     "Linha 3: Identificador não declarado: ShellExecute"},
    {"banco", "begin\n  Query.SQL := 'DELETE FROM PEDIVE';\nend.", 2, "Linha 2: Identificador não declarado: Query"},
    {"senha_nao_e_variavel_do_host", "begin\n  Imprime(Senha);\nend.", 2,
     "Linha 2: Identificador não declarado: Senha"},
    {"sem_end", "begin\n  Imprime('a');\n", 3, "Linha 3: Esperado 'end' mas encontrado o fim do arquivo"},
    {"texto_aberto", "begin\n  Imprime('a);\nend.", 2, "Linha 2: Texto não terminado"},
    {"parametros", "begin\n\n  Imprime('a', 'b');\nend.", 3, "Linha 3: Número de parâmetros incorreto em Imprime"},
    {"atribui_ao_host", "begin\n  VGPedido := '1';\nend.", 2, "Linha 2: Não é possível atribuir a VGPedido"},
    {"tipo_desconhecido", "var x: TStringList;\nbegin end.", 1, "Linha 1: Tipo desconhecido: TStringList"},
    {"comentario_aberto", "begin\n { nunca fecha\nend.", 2, "Linha 2: Comentário não terminado"},
    {"break_fora_de_laco", "begin\n  break;\nend.", 2, "Linha 2: break fora de um laço"},
};

INSTANTIATE_TEST_SUITE_P(Script, ScriptsQueNaoCompilam, testing::ValuesIn(kFalhas),
                         [](const auto& i) { return std::string(i.param.nome); });

// Faults met while running stop the run at their line.
class ScriptsQueParam : public testing::TestWithParam<Falha> {};

// Steps and text length are set far below the defaults so the endless scripts stop quickly; call
// depth keeps its default of 200. Compile stands outside the try because these texts must compile.
TEST_P(ScriptsQueParam, ParamNaLinhaDaFalha) {
  vd::script::Limits limites;
  limites.steps = 100000;
  limites.textLength = 10000;
  Host h(limites);
  h.script.compile(QString::fromUtf8(GetParam().texto));
  try {
    h.script.run();
    FAIL() << "rodou até o fim";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.line(), GetParam().linha);
    EXPECT_EQ(e.message(), QString::fromUtf8(GetParam().mensagem));
  }
}

const Falha kParadas[] = {
    {"laco_sem_fim", "var i: integer;\nbegin\n  while True do\n    i := i + 1;\nend.", 4,
     "Linha 4: O script excedeu o limite de execução (laço sem fim?)"},
    {"recursao_sem_fim", "procedure P;\nbegin\n  P;\nend;\nbegin\n  P;\nend.", 3,
     "Linha 3: Chamadas aninhadas demais em P"},
    {"divisao_por_zero", "var i: integer;\nbegin\n  i := 0;\n  Imprime(IntToStr(10 div i));\nend.", 4,
     "Linha 4: Divisão por zero"},
    {"tipos", "var s: string;\nbegin\n  s := 'a';\n  s := s + 1;\nend.", 4, "Linha 4: Tipos incompatíveis em +"},
    {"texto_que_cresce", "var s: string;\nbegin\n  s := 'x';\n  repeat\n    s := s + s;\n  until False;\nend.", 5,
     "Linha 5: Texto longo demais"},
    {"erro_do_host", "begin\n  Imprime(Campo(9, 'NOME'));\nend.", 2, "Linha 2: Linha inexistente: 9"},
    {"numero_invalido", "begin\n  Imprime(IntToStr(StrToInt('12a')));\nend.", 2,
     "Linha 2: '12a' não é um número inteiro"},
    {"indice_fora", "var s: string;\nbegin\n  s := 'ab';\n  Imprime(s[3]);\nend.", 4,
     "Linha 4: Índice fora do texto: 3"},
};

INSTANTIATE_TEST_SUITE_P(Script, ScriptsQueParam, testing::ValuesIn(kParadas),
                         [](const auto& i) { return std::string(i.param.nome); });

// The unit is added before the main text is compiled, so Centro is known when the text calls it.
// With LARGURA 10 and a text of 2 characters, (10 - 2) div 2 gives the 4 leading spaces.
TEST(Script, UnidadeDaInstalacaoOfereceSuasRotinasAoModelo) {
  Host h;
  h.script.addUnit(
      u"const LARGURA = 10;\n"
      "function Centro(t: string): string;\n"
      "begin\n"
      "  Result := StringOfChar(' ', (LARGURA - Length(t)) div 2) + t;\n"
      "end;"_qs);
  EXPECT_EQ(h.roda(u"uses ClassDB;\nbegin ImprimeLinha(Centro('ab')); end."_qs), u"    ab\n"_qs);
}

TEST(Script, UnidadeComFalhaNomeiaSuaLinha) {
  Host h;
  try {
    h.script.addUnit(u"function F: integer;\nbegin\n  Result := ;\nend;"_qs);
    FAIL();
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.line(), 3);
  }
}

// The parser must refuse 100000 nested brackets with an ordinary ScriptError; one native call per
// bracket without a bound could exhaust the stack and end the process.
TEST(Script, AninhamentoProfundoERecusadoSemEstourarAPilha) {
  Host h;
  const QString texto =
      u"begin Imprime("_qs + QString(100000, u'(') + u"'a'"_qs + QString(100000, u')') + u"); end."_qs;
  EXPECT_THROW(h.script.compile(texto), ScriptError);
}

// Each run raises n from 0 to 1 and prints 1. Globals kept from the first run would make the
// output 12 instead of 11.
TEST(Script, CadaExecucaoComecaComVariaveisNovas) {
  Host h;
  h.script.compile(u"var n: integer;\nbegin n := n + 1; Imprime(IntToStr(n)); end."_qs);
  h.script.run();
  h.script.run();
  EXPECT_EQ(h.saida, u"11"_qs);
}

}  // namespace
