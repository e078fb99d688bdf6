object EmbeddedForm: TEmbeddedForm
  Left = 10
  Top = 10
  Width = 200
  Height = 100
  Caption = 'Embedded'
  object Edit1: TEdit
    Left = 8
    Top = 8
    Width = 57
    Height = 21
    TabOrder = 0
    Text = '0.1'
  end
end
