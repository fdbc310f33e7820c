# Embeds a program's form description, which TForm::load finds as "<program>/<file>".
function(add_form_description target program file)
    qt_add_resources(${target} "${target}_description" PREFIX "/forms/${program}" FILES ${file})
    embed_source_date()
endfunction()
